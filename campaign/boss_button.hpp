#pragma once
// STRIKE: the boss fight's button, where GO and STOP stand. A press while the bar runs
// strikes at the percentage of that frame; at 100 per cent it strikes by itself.
#include "core/buttons.hpp"

namespace vel {

class boss_button : public button_parent {
public:
    boss_button() { caption = "STRIKE"; }
    const char* kind() const override { return "boss_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    void on_update() override;
    void on_press() override;
    void on_release() override {}
    void on_timer(int n) override { if (n == 0) active = 0; }
    double pressed_offset() const override { return std::max(0.0, active - 2); }

    void strike();
};

} // namespace vel
