#pragma once
// The shop: the screen where gems buy colour schemes and owned schemes are switched on and
// off. Its controller paints the background, the title and the gem count, and makes the
// twelve tiles, the corner icon and BACK.
#include "core/instant_restart_button.hpp"
#include "core/layout.hpp"

namespace vel {

class shop_controller : public OneKeyScreen {
public:
    const char* kind() const override { return "shop_controller"; }
    int depth() const override { return kDepthBackground; }
    void on_create() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_room_end() override;
    void fields(FieldVisitor& v) override {
        v.field("blinking", blinking);
        v.field("blinking_delay", blinking_delay, field_range::frames);
    }
    // The gem count blinks after a refused purchase: it vanishes four times for
    // `blinking_delay` frames, the first time that long after the tap, and the blink is over
    // 40 frames after it. Timer 1 runs for as long as the blink lasts.
    bool blinking_now() const { return timer(1) > 0; }
    void start_blink() { set_timer(1, static_cast<int>(blinking_delay)); }

    double blinking = 0;        // 0 to 7; the count is hidden while it is odd
    double blinking_delay = 5;  // frames between two steps of the blink
};

} // namespace vel
