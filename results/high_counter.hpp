#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// Right number.
class high_counter : public Element {
public:
    const char* kind() const override { return "high_counter"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("reducing", reducing);
        v.field("mission_target", mission_target);
    }
    static constexpr double kCounted = 3;   // mode: 1 fading in and sliding up, then done
    Fade fade{{1, 0.1, 0.1, false}};
    double reducing = 0;
    double mission_target = 0;
};

} // namespace vel
