#pragma once
#include "core/fade.hpp"
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// The fade that leaves the results screen for a new run.
class new_game : public Element {
public:
    const char* kind() const override { return "new_game"; }
    int depth() const override { return kDepthExitCover; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
    }
    Fade fade{{1, 0.1, 0.1, false}, 0, Fade::kIn, kWithSpeed};
};

} // namespace vel
