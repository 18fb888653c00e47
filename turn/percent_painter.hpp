/*
 * Shows the target in turns other than boss fights: the briefing creates it as it is destroyed,
 * and an unblocked press on STOP sets its text_scale to 0.5.
 */
#pragma once
#include "core/buttons.hpp"

namespace vel {

// The target number.
class percent_painter : public parent_painter {
public:
    const char* kind() const override { return "percent_painter"; }
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override {
        parent_painter::fields(v);
        v.field("text_scale", text_scale, field_range::scale);
        v.field("rise", rise);
    }
    double text_scale = 1;
    double rise = 0;
};

} // namespace vel
