#pragma once
#include "core/buttons.hpp"

namespace vel {

// The feedback mail, once per visit of the extras screen: acting sets its level to 1.5,
// which still draws fully opaque but never again counts as fully shown. It also takes the
// screen's back key, leaving for the title screen.
class exit_button : public icon_button {
public:
    exit_button() : icon_button(1, 2) {}
    const char* kind() const override { return "exit_button"; }
    // Spent once used (its level kSpent).
    bool focusable() const override { return icon_button::focusable() && fade.level < 1.25; }
    int icon_frame() const override { return 20; }
    void action() override;
    void on_back_key() override;
    static constexpr double kSpent = 1.5;
};

} // namespace vel
