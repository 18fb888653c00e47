#pragma once
#include "core/buttons.hpp"

namespace vel {

// The achievements of the game service.
class achievements_button : public icon_button {
public:
    achievements_button() : icon_button(1, 1) {}
    const char* kind() const override { return "achievements_button"; }
    int icon_frame() const override { return 1; }
    void action() override;
};

} // namespace vel
