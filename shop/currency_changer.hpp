#pragma once
// The cost figure: the price of a scheme just bought, as "-N", slides in from beyond the right
// edge to just left of the shop's gem count, rests there and fades away.
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

class currency_changer : public Element {
public:
    const char* kind() const override { return "currency_changer"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("cost_results", cost_results);
        v.field("power_slide_now", power_slide_now);
        v.field("power_slide_from", power_slide_from);
        v.field("power_slide_to", power_slide_to);
        v.field("x_power", x_power);
        v.field("disappearing", disappearing);
    }

    double cost_results = 0;       // set by the tile that bought, right after making the figure
    double power_slide_now = 0;    // the slide's progress, 0 to 1
    double power_slide_from = 0;   // beyond the right edge
    double power_slide_to = 0;     // just left of the gem count's icon
    double x_power = 0;            // the figure's right edge now
    double disappearing = 0;       // 1 once it has arrived
    // Rises by 0.04 while below 0.25, so it settles at 0.28 after 7 frames and stays fading in
    // (mode 1) until it is sent away; then falls by 0.04 to 0 and is gone.
    Fade fade{{0.25, 0.04, 0.04, false}};
};

} // namespace vel
