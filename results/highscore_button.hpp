#pragma once
#include "core/buttons.hpp"

namespace vel {

// The game service's leaderboards, after posting the best classic score (results and extras
// screens).
class highscore_button : public icon_button {
public:
    highscore_button() : icon_button(1, 0) {}
    const char* kind() const override { return "highscore_button"; }
    int icon_frame() const override { return 0; }
    void action() override;
};

} // namespace vel
