#pragma once
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// Left number: slides in, then counts up one step every 3 frames with a coin each.
class score_counter : public Element {
public:
    const char* kind() const override { return "score_counter"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("reducing", reducing);
        v.field("score_count", score_count);
        v.field("score_count_pause", score_count_pause, field_range::frames);
        v.field("count_to_do", count_to_do);
    }
    static constexpr double kCounting = 3;   // mode: 1 fading in and sliding up, then counting
    Fade fade{{1, 0.1, 0.1, false}};
    double reducing = 0;
    double score_count = 0;
    double score_count_pause = 3;
    double count_to_do = 0;

private:
    bool best_chalice_made_ = false;
};

} // namespace vel
