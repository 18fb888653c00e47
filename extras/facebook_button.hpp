#pragma once
#include "core/buttons.hpp"

namespace vel {

// The author's page on a social network.
class facebook_button : public icon_button {
public:
    facebook_button() : icon_button(2, 0) {}
    const char* kind() const override { return "facebook_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    int icon_frame() const override { return 5; }
    void action() override;
};

} // namespace vel
