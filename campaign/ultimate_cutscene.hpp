#pragma once
#include "core/campaign_parents.hpp"
#include "core/fade.hpp"
#include "engine/state.hpp"

namespace vel {

// The ending: the eight story texts of the campaign one after the other, each passed by a
// tap; after the last the screen fades away.
class ultimate_cutscene : public campaign_overlay {
public:
    const char* kind() const override { return "ultimate_cutscene"; }
    void on_update() override;
    void on_draw() override;
    void on_press_anywhere() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override {
        screen.fields(v);
        text.fields(v);
        v.field("cutscenes_count", cutscenes_count, field_range::whole(0, kMissionCount - 1));
    }

    // Opened by the map's build the screen is shown at once and only its first text fades in.
    Fade screen{{1, 0.04, 0.04, true}};
    Fade text{{1, 0.04, 0.04, true}, 0, Fade::kIn, {"animation_text_var", "animation_text_mode", nullptr}};
    double cutscenes_count = 0;   // the entry whose story text shows
};

} // namespace vel
