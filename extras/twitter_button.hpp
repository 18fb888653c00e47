#pragma once
#include "core/buttons.hpp"

namespace vel {

// The help, over the extras screen.
class twitter_button : public icon_button {
public:
    twitter_button() : icon_button(2, 1) {}
    const char* kind() const override { return "twitter_button"; }
    int icon_frame() const override { return 25; }
    void action() override;
};

} // namespace vel
