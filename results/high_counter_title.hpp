#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// Right chalice: the best score, or the mission's target.
class high_counter_title : public Element {
public:
    const char* kind() const override { return "high_counter_title"; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    Fade fade{{1, 0.1, 0.1, false}};
};

} // namespace vel
