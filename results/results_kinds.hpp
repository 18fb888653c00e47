#pragma once
// The results screen: its controller with the middle line, the chain of four counters
// (two chalices, each with a number below it), the verdict with the rank titles, the main
// button and the fade that starts a new run.
#include <string>
#include "core/buttons.hpp"

namespace vel {

// A won mission: in mission mode `current_score` holds what is left of the target.
bool results_mission_won(const Game& g);
bool results_mission_lost(const Game& g);

// Owns the screen: paints the background and the middle line, moves the campaign on after
// a won mission, starts the chain of counters and brings the verdict.
class results_controller : public Element {
public:
    const char* kind() const override { return "results_controller"; }
    int depth() const override { return kDepthBackground; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void on_room_end() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("line_growing", line_growing);
        v.field("rating_triggered", rating_triggered);
        v.field("msg", msg);
    }
    // True once the chain has counted everything it counts.
    bool chain_complete() const;

    // Always at full; its mode is the screen's phase: 1 starting, 2 counting, 0 verdict made.
    static constexpr double kWaitingForCounters = 2;
    Fade fade{{1, 1, 1, false}, 1, Fade::kIn};
    double line_growing = 0;
    double rating_triggered = 0;   // 0 nothing due, 1 the rating prompt is due, 3 it has been shown
    double msg = -1;               // handle of the rating prompt's dialog; -1 while none is open
};

// The rating check of a new results screen: decides whether the prompt is due.
void rate_app(Game& g, results_controller& rc);
// The rating prompt: a yes/no dialog whose handle the controller keeps to know its answer.
void show_rating_prompt(Game& g, results_controller& rc);

// Left chalice: the score, or in mission mode the part of the target achieved, filling
// from the bottom as the count goes.
class score_counter_title : public Element {
public:
    const char* kind() const override { return "score_counter_title"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("sprite_parts", sprite_parts);
        v.field("parts_to_fill", parts_to_fill);
    }
    Fade fade{{1, 0.1, 0.1, false}};
    double sprite_parts = 0;
    double parts_to_fill = 0;
};

// Left number: slides in, then counts up one step every 3 frames with a coin each.
class score_counter : public Element {
public:
    const char* kind() const override { return "score_counter"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("reducing", reducing);
        v.field("score_count", score_count);
        v.field("score_count_pause", score_count_pause);
        v.field("count_to_do", count_to_do);
    }
    static constexpr double kCounting = 3;   // mode: 1 fading in and sliding up, then counting
    Fade fade{{1, 0.1, 0.1, false}};
    double reducing = 0;
    double score_count = 0;
    double score_count_pause = 3;
    double count_to_do = 0;

private:
    bool best_chalice_made_ = false;
};

// Right chalice: the best score, or the mission's target.
class high_counter_title : public Element {
public:
    const char* kind() const override { return "high_counter_title"; }
    bool tappable() const override { return false; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    Fade fade{{1, 0.1, 0.1, false}};
};

// Right number.
class high_counter : public Element {
public:
    const char* kind() const override { return "high_counter"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("reducing", reducing);
        v.field("mission_target", mission_target);
    }
    static constexpr double kCounted = 3;   // mode: 1 fading in and sliding up, then done
    Fade fade{{1, 0.1, 0.1, false}};
    double reducing = 0;
    double mission_target = 0;
};

// The ranks of a classic run: the title for each band of scores. Row 13's upper limit is
// 1000; a higher score keeps the last title.
constexpr int kRankCount = 14;
struct RankTable {
    std::string verdict_name[kRankCount];
    double verdict_lower_limit[kRankCount];
    double verdict_upper_limit[kRankCount];
};
void fill_rank_table(RankTable& t);
// The first row whose upper limit is not below the score, or the last row.
int choose_rank(const RankTable& t, double score);
// "Mission  7#accomplished" for the entry labelled 7.
std::string mission_accomplished_text(const std::string& mission_index);

// The line that sums the run up, between two bars that grow from the middle. When both the
// text and the bars are up it brings the four buttons of the screen.
class verdict : public Element {
public:
    const char* kind() const override { return "verdict"; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override;

    static constexpr double kResting = 3;   // mode: 1 coming up, then resting with the buttons made
    Fade fade{{1, 0.2, 0.2, false}, 0, Fade::kIn, kWithSpeed};
    double line_width = 0;
    double line_width_req = 0;
    std::string mission_index;
    double rank = 0;
    std::string text;            // what the verdict reads
    RankTable table;
};

// RESTART, FORWARD or RECHARGE.
class restart_button : public button_parent {
public:
    const char* kind() const override { return "restart_button"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void on_back_key() override;
    void action() override;
    std::string current_caption() const;
};

// The fade that leaves the results screen for a new run.
class new_game : public Element {
public:
    const char* kind() const override { return "new_game"; }
    int depth() const override { return kDepthExitCover; }
    bool tappable() const override { return false; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
    }
    Fade fade{{1, 0.1, 0.1, false}, 0, Fade::kIn, kWithSpeed};
};

} // namespace vel
