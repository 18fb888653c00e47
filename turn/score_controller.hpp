#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// The score and the energy gauge in the top right corner.
class score_controller : public Element {
public:
    const char* kind() const override { return "score_controller"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("gap_segment", gap_segment);
    }
    // At rest at level 0 until GO tells it to fade in.
    Fade fade{{1, 0.125, 0.125, true}, 0, Fade::kRest, kWithSpeed};
    double gap_segment = 10;
};

// 54 plus the wider of the score and the energy written as whole numbers, in `small_font`:
// how far from the right edge the score display's icons stand.
double score_display_distance(Game& g);
// Where the score row's icon stands (its left edge); in a boss fight it stands beside the hits
// still needed.
double score_icon_x(Game& g);

} // namespace vel
