#pragma once
#include <string>
#include "core/campaign_parents.hpp"
#include "core/fade.hpp"

namespace vel {

// How far a story's text keeps from the sides of a canvas too narrow for its widest line.
inline constexpr double kStoryMargin = 20;

// A story screen over the campaign map, or a boss's intro. On a story entry it tells the
// story, with the boss just beaten in the corner; a tap passes the story and moves the
// selection on (and the progress, when the story was the progress). On a boss entry it
// swaps the music for the boss's, shows the boss's name, and cuts to the play screen.
class cutscene : public campaign_overlay {
public:
    static constexpr double kLeaving = 3;   // the back key: the map starts again

    const char* kind() const override { return "cutscene"; }
    // A boss's intro takes no press, and so no focus.
    bool focusable() const override { return !boss_intro(); }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_press_anywhere() override;
    void on_back_key() override;
    void fields(FieldVisitor& v) override;

    bool boss_intro() const { return entry_is_boss != 0; }

    // In by 0.04 a frame, out by 0.02.
    Fade fade{{1, 0.04, 0.02, true}};
    double animation_var2 = 0;    // the veil over the story, thinning by 0.02 a frame
    double animation_mode2 = 0;   // 2 while the veil thins
    double animation_text_var = 1;
    std::string briefing;         // the story text
    std::string boss_name;
    double boss_show = 0;         // 1 while the boss's name shows
    double mission_number = 0;    // the entry it tells
    double entry_is_boss = 0;

private:
    void change_music();
    void draw_boss(double alpha);
    // Passes the story: the selection moves on, and the progress with it when it stood here.
    void pass_story();
};

// The boss's name as its intro shows it: "Lenalpha" for entry 10 ... "Goromega" for 76, and
// "Noone" for every other entry.
const char* boss_name_of(int n);

} // namespace vel
