#pragma once
#include "core/buttons.hpp"

namespace vel {

// The leaderboards of the game service.
class highscore_button : public icon_button {
public:
    highscore_button() : icon_button(1, 0) {}
    const char* kind() const override { return "highscore_button"; }
    int icon_frame() const override { return 0; }
    void action() override;
};

} // namespace vel
