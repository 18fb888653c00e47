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
    double animation_var1 = 0, animation_mode1 = 0, animation_var1_cycles = 0;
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
        v.field("animation_var", animation_var);
    }
    double points, miss, dtarget;
    double slide1 = 0, slide2 = 0, x1 = 0, x2 = 0, start_x = 0, end_x = 0;
    double animation_var = 0;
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
        v.field("animation_var", animation_var);
        v.field("animation_mode", animation_mode);
        v.field("new_color", new_color);
    }
    double animation_var = 0, animation_mode = 1, new_color = 0;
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
    void fields(FieldVisitor& v) override { v.field("animation_var", animation_var); }
    double animation_var = 0;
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
        v.field("animation_var", animation_var);
        v.field("animation_mode", animation_mode);
        v.field("animation_speed", animation_speed);
        v.field("gap_segment", gap_segment);
    }
    double animation_var = 0, animation_mode = 0, animation_speed = 0.125, gap_segment = 10;
};

// 54 plus the wider of the score and the energy written as whole numbers, in `small_font`:
// how far from the right edge the score display's icons stand.
double score_display_distance(Game& g);
std::string whole(double v);   // a number written as a whole number

} // namespace vel
