#pragma once
#include "core/covers.hpp"
#include "core/fade.hpp"

namespace vel {

// The way to the campaign map: fades the boss music with it, and after a beaten boss
// floods the screen with the next scheme's colour before the map opens.
class exiter_to_campaign : public ScreenExit {
public:
    const char* kind() const override { return "exiter_to_campaign"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("change_color", change_color);
        v.field("new_color", new_color);
    }
    Fade fade{{1, 0.1, 0.1, false}, 0, Fade::kIn, kLevelOnly};
    double change_color = 0;
    double new_color = 0;
};

} // namespace vel
