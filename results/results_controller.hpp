#pragma once
// The results screen's controller: the background, the middle line, the campaign step after a
// won mission, and the answer of the rating prompt.
#include "core/fade.hpp"
#include "core/layout.hpp"
#include "engine/element.hpp"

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
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void on_room_end() override;
    void on_dialog_answer(int handle, bool yes) override;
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
    double rating_triggered = 0;   // 0 nothing due, 1 the rating prompt is due, 3 it has been asked for
    double msg = -1;               // handle of the rating prompt's dialog; -1 while none is open
};

inline constexpr const char* kRatingQuestion =
    "Congratulations! You proved your Force-sensitivity! Would you like to rate our game?";

// The rating check of a new results screen: decides whether the prompt is due.
void rate_app(Game& g, results_controller& rc);
// The rating prompt: the game's yes/no dialog, whose handle the controller keeps to know its
// answer. `app_rating` is written as the question comes on screen, and the question comes
// only once it is written.
void show_rating_prompt(Game& g, results_controller& rc);

} // namespace vel
