#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// Left chalice: the score, or in mission mode the part of the target achieved, filling
// from the bottom as the count goes.
class score_counter_title : public Element {
public:
    const char* kind() const override { return "score_counter_title"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("sprite_parts", sprite_parts);
        v.field("parts_to_fill", parts_to_fill);
    }
    Fade fade{{1, 0.1, 0.1, false}};
    double sprite_parts = 0;
    double parts_to_fill = 0;
};

} // namespace vel
