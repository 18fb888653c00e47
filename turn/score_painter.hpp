#pragma once
#include "core/buttons.hpp"

namespace vel {

// The briefing that opens a turn; seen only in the first turn of a run.
class score_painter : public parent_painter {
public:
    const char* kind() const override { return "score_painter"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_press_anywhere() override;
    // A key or the gamepad's A with nothing focused hurries it as a tap does.
    void on_unfocused_press() override { hurry(); }
    void on_draw() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override;

    double not_shown = 0;
    double target_score = 0, target_power = 0;
    // The pulse of the life just spent (1 rising, 2 falling, 0 done).
    Fade life_pulse{{1, 0.14, 0.14, true}, 0, 0, {"animation_var1", "animation_mode1", nullptr}};
    double animation_var1_cycles = 0;
    double spritegap = 55, maxlives = 7, nowlives = 7;

private:
    // Cuts what is left of a fully shown briefing to 10 frames, with a click, while more than
    // 14 are left, unless the run is being left (the click would sound over the cover).
    void hurry();
};

} // namespace vel
