#pragma once
#include "core/covers.hpp"
#include "core/fade.hpp"

namespace vel {

// The fade that leaves the results screen for a new run.
class new_game : public ScreenExit {
public:
    const char* kind() const override { return "new_game"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
    }
    Fade fade{{1, 0.1, 0.1, false}, 0, Fade::kIn, kWithSpeed};
};

} // namespace vel
