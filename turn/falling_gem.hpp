#pragma once
// A gem that falls from above the canvas after a won mission, with a sound as it lands.
#include "engine/element.hpp"

namespace vel {

class falling_gem : public Element {
public:
    const char* kind() const override { return "falling_gem"; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("speed", speed);
        v.field("sounded", sounded);
    }
    double speed = 0, sounded = 0;
};

} // namespace vel
