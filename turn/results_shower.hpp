/*
 * Carries a turn's points, miss and target reduction from the constructor to on_draw, as figures
 * sliding in from the right edge. on_create must run before the first update, since it measures
 * start_x and end_x, between which slide1 and slide2 move x1 and x2.
 */
#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// The result numbers that slide in beside the score display.
class results_shower : public Element {
public:
    results_shower(double points_, double miss_, double dtarget_) : points(points_), miss(miss_), dtarget(dtarget_) {}
    const char* kind() const override { return "results_shower"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("points", points);
        v.field("miss", miss);
        v.field("dtarget", dtarget);
        v.field("slide1", slide1);
        v.field("slide2", slide2);
        v.field("x1", x1);
        v.field("x2", x2);
        fade.fields(v);
    }
    double points, miss, dtarget;
    double slide1 = 0, slide2 = 0, x1 = 0, x2 = 0, start_x = 0, end_x = 0;
    Fade fade{{0.25, 0.04, 0.04, false}, 0, Fade::kIn, kLevelOnly};
};

} // namespace vel
