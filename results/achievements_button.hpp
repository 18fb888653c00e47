#pragma once
#include "core/buttons.hpp"

namespace vel {

// The game service's achievements (results and extras screens).
class achievements_button : public icon_button {
public:
    achievements_button() : icon_button(1, 1) {}
    const char* kind() const override { return "achievements_button"; }
    int icon_frame() const override { return 1; }
    void action() override;
};

} // namespace vel
