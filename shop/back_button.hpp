#pragma once
// The shop's BACK: leaves for the title screen, by a tap or by the phone's back button, once.
#include "core/buttons.hpp"
#include "core/instant_restart_button.hpp"

namespace vel {

class back_button : public ButtonBase, public BackKeyOwner {
public:
    const char* kind() const override { return "back_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    // Spent once used (its level 1.5).
    bool focusable() const override { return ButtonBase::focusable() && fade.level < 1.25; }
    void on_create() override;
    void on_draw() override;
    void on_back_key() override;
    void on_secondary_release_anywhere() override { if (active == 1) active = 0; }
    void action() override { leave(true); }

private:
    // Spent after one use: the level goes to 1.5, which still draws fully opaque but never
    // again counts as fully shown.
    void leave(bool click);
};

} // namespace vel
