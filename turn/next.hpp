/*
 * Holds a fade that covers the screen and the colour chosen at creation, which is drawn at once
 * but becomes the game's palette only after the fade has arrived.
 */
#pragma once
#include "core/fade.hpp"
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// The colour transition between turns.
class next : public Element {
public:
    const char* kind() const override { return "next"; }
    int depth() const override { return kDepthOverlay; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("new_color", new_color);
    }
    Fade fade{{1, 0.125, 0.125, false}};
    double new_color = 0;
};

} // namespace vel
