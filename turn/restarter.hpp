#pragma once
#include "core/covers.hpp"
#include "core/fade.hpp"

namespace vel {

// The end of a run: covers the screen and moves to the results screen.
class restarter : public ScreenExit {
public:
    const char* kind() const override { return "restarter"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    // Rises to 3, so the screen stays covered for 20 frames before the results screen.
    Fade fade{{3, 0.1, 0.1, false}, 0, Fade::kIn, kLevelOnly};
};

} // namespace vel
