/*
 * Acts on the press and ignores the release: an accepted press sets active to 3, an offset of 1,
 * until timer 0 clears it.
 */
#pragma once
#include "core/buttons.hpp"

namespace vel {

class stop_button : public button_parent {
public:
    stop_button() { caption = "STOP"; }
    const char* kind() const override { return "stop_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    void on_press() override;
    void on_release() override {}
    void on_timer(int n) override { if (n == 0) active = 0; }
    double pressed_offset() const override { return std::max(0.0, active - 2); }
};

} // namespace vel
