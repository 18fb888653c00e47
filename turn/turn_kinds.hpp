#pragma once
// The elements of a turn: a relay in which each creates the next when it disappears.
#include <string>
#include "core/buttons.hpp"

namespace vel {

// The title, until GO.
class titles_painter : public parent_painter {
public:
    const char* kind() const override { return "titles_painter"; }
    void on_draw() override;
    void on_destroy() override;
};

// The briefing that opens a turn; seen only in the first turn of a run.
class score_painter : public parent_painter {
public:
    const char* kind() const override { return "score_painter"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_press_anywhere() override;
    void on_draw() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override;

    double not_shown = 0;
    double target_score = 0, target_power = 0;
    // The pulse of the life just spent (1 rising, 2 falling, 0 done).
    Fade life_pulse{{1, 0.14, 0.14, true}, 0, 0, {"animation_var1", "animation_mode1", nullptr}};
    double animation_var1_cycles = 0;
    double spritegap = 55, maxlives = 7, nowlives = 7;
};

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
        v.field("text_scale", text_scale);
        v.field("rise", rise);
    }
    double text_scale = 1;
    double rise = 0;
};

class stop_button : public button_parent {
public:
    stop_button() { caption = "STOP"; }
    const char* kind() const override { return "stop_button"; }
    void on_press() override;
    void on_release() override {}
    void on_timer(int n) override { if (n == 0) active = 0; }
    double pressed_offset() const override { return std::max(0.0, active - 2); }
};

// The judgement marks: the stop line, the tolerance line, the stop's number and the flag.
class aftermath : public Element {
public:
    const char* kind() const override { return "aftermath"; }
    bool tappable() const override { return false; }
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("phase", phase);
        v.field("stop_line", stop_line);
        v.field("tolerance_line", tolerance_line);
        v.field("flag_angle", flag_angle);
    }
    double phase = 1, stop_line = 0, tolerance_line = 0, flag_angle = 270;
};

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

// The result numbers that slide in beside the score display.
class results_shower : public Element {
public:
    results_shower(double points_, double miss_, double dtarget_) : points(points_), miss(miss_), dtarget(dtarget_) {}
    const char* kind() const override { return "results_shower"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("points", points);
        v.field("miss", miss);
        v.field("dtarget", dtarget);
        v.field("slide1", slide1);
        v.field("slide2", slide2);
        v.field("x1", x1);
        v.field("x2", x2);
        fade.fields(v);
    }
    double points, miss, dtarget;
    double slide1 = 0, slide2 = 0, x1 = 0, x2 = 0, start_x = 0, end_x = 0;
    Fade fade{{0.25, 0.04, 0.04, false}, 0, Fade::kIn, kLevelOnly};
};

class falling_gem : public Element {
public:
    const char* kind() const override { return "falling_gem"; }
    bool tappable() const override { return false; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("speed", speed);
        v.field("sounded", sounded);
    }
    double speed = 0, sounded = 0;
};

// GO!, CLASSIC, NEXT, +2 or +3.
class start_button : public button_parent {
public:
    const char* kind() const override { return "start_button"; }
    void on_create() override;
    void on_release() override;
    void on_destroy() override;
    void on_draw() override;
    bool help_guarded() const override { return true; }
    void fields(FieldVisitor& v) override {
        button_parent::fields(v);
        v.field("target_number", target_number);
    }
    std::string current_caption() const;
    double target_number = 0;
};

// The colour transition between turns.
class next : public Element {
public:
    const char* kind() const override { return "next"; }
    int depth() const override { return kDepthOverlay; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("new_color", new_color);
    }
    Fade fade{{1, 0.125, 0.125, false}};
    double new_color = 0;
};

// The end of a run: covers the screen and moves to the results screen.
class restarter : public Element {
public:
    const char* kind() const override { return "restarter"; }
    int depth() const override { return kDepthExitCover; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    // Rises to 3, so the screen stays covered for 20 frames before the results screen.
    Fade fade{{3, 0.1, 0.1, false}, 0, Fade::kIn, kLevelOnly};
};

// The score and the energy gauge in the top right corner.
class score_controller : public Element {
public:
    const char* kind() const override { return "score_controller"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("gap_segment", gap_segment);
    }
    // At rest at level 0 until GO tells it to fade in.
    Fade fade{{1, 0.125, 0.125, true}, 0, Fade::kRest, kWithSpeed};
    double gap_segment = 10;
};

// 54 plus the wider of the score and the energy written as whole numbers, in `small_font`:
// how far from the right edge the score display's icons stand.
double score_display_distance(Game& g);
std::string whole(double v);   // a number written as a whole number

} // namespace vel
