#pragma once
// The title screen's sound button, the top row's third slot: a tap steps the sound mode
// 2 -> 0 -> 1 -> 2 and saves it; its icon shows the mode.
#include "core/buttons.hpp"

namespace vel {

class second_sound_button : public top_row_button_parent {
public:
    second_sound_button() { slot = 2; }
    const char* kind() const override { return "second_sound_button"; }
    void action() override;
    int icon_frame() const override;
};

} // namespace vel
