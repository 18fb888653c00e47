#pragma once
#include <string>
#include "core/buttons.hpp"

namespace vel {

// The judgement: computed once at creation, then shown.
class after_painter : public parent_painter {
public:
    const char* kind() const override { return "after_painter"; }
    void on_create() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        parent_painter::fields(v);
        v.field("miss", miss);
        v.field("wording", wording);
        v.field("dtarget", dtarget);
        v.field("victorious", victorious);
        v.field("won", won);
    }
    double miss = 0;
    std::string wording;
    double dtarget = 0;
    double victorious = 0;
    double won = 0;   // a mission was won by this turn
};

} // namespace vel
