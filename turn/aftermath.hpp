#pragma once
#include "engine/element.hpp"

namespace vel {

// The judgement marks: the stop line, the tolerance line, the stop's number and the flag.
class aftermath : public Element {
public:
    const char* kind() const override { return "aftermath"; }
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("phase", phase);
        v.field("stop_line", stop_line);
        v.field("tolerance_line", tolerance_line);
        v.field("flag_angle", flag_angle);
    }
    double phase = 1, stop_line = 0, tolerance_line = 0, flag_angle = 270;
};

} // namespace vel
