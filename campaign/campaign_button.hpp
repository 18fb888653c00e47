#pragma once
#include "core/campaign_parents.hpp"

namespace vel {

// STORY, above GO on the title screen once the first briefing has been seen: unlocks the
// campaign once for 100 gems and then leads to the campaign map. When the title screen starts
// in mission mode it launches the mission instead: it spends a life and clears the title
// screen, so that the mission's first turn begins at once.
class campaign_button : public campaign_button_parent {
public:
    static constexpr double kPrice = 100;

    const char* kind() const override { return "campaign_button"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_destroy() override;
    void action() override;
    bool resets_on_release_anywhere() const override { return true; }
    bool help_guarded() const override { return true; }
    void fields(FieldVisitor& v) override {
        ButtonBase::fields(v);
        v.field("blinking", blinking);
        v.field("blinking_delay", blinking_delay, field_range::frames);
    }

    double blinking_delay = 5;   // frames between two steps of the blinking

private:
    void place();
    void launch_mission();
    void draw_bracket(double alpha, Color colour);
    bool affordable() const;
};

} // namespace vel
