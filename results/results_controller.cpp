#include "results/results_controller.hpp"

#include "core/covers.hpp"
#include "core/dialog_box.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "results/achievements.hpp"
#include "results/high_counter.hpp"
#include "results/high_counter_title.hpp"
#include "results/obj_controller.hpp"
#include "results/score_counter.hpp"
#include "results/score_counter_title.hpp"
#include "results/verdict.hpp"

namespace vel {

bool results_mission_won(const Game& g) { return g.st.mission_toggled == 1 && g.st.current_score == 0; }
bool results_mission_lost(const Game& g) { return g.st.mission_toggled == 1 && g.st.current_score > 0; }

void results_controller::on_create() {
    Game& game = g();
    GameState& st = game.st;
    game.seed_from_clock();
    do_scaling(game);
    line_growing = 0;
    st.button_increment = 40;
    st.bar_type = bar_style_on(st.pallete, st.bar_type);
    rate_app(game, *this);
    game.create<obj_controller>(0, 0);
    if (results_mission_won(game)) {
        // Winning the furthest open entry opens the next one; an entry won again opens nothing.
        if (st.current_mission == st.selected_mission && st.selected_mission + 1 < kMissionCount)
            st.current_mission += 1;
        auto s = game.save().open();
        s.write("score_section", "current_mission", st.current_mission);
        s.write("score_section", "current_lives", st.current_lives);
        s.close();
    }
    do_leaderboards(game);
}

void results_controller::on_dialog_answer(int handle, bool yes) {
    // Only the rating prompt's answer is ours; yes opens the store page, no does nothing.
    if (msg < 0 || handle != msg) return;
    msg = -1;
    if (yes) g().open_link(g().settings.get("GAME_STORE_PAGE"));
}

bool results_controller::chain_complete() const {
    if (g().st.mission_toggled == 1) {
        const score_counter* c = g().find<score_counter>();
        return c && c->score_count >= c->count_to_do;
    }
    const high_counter* h = g().find<high_counter>();
    return h && h->fade.mode == high_counter::kCounted;
}

void results_controller::on_update() {
    Game& game = g();
    // Shown from the start: the first frame brings the first chalice.
    if (fade.mode == Fade::kIn && fade.rise()) {
        fade.mode = kWaitingForCounters;
        if (game.st.mission_toggled == 1) game.create<high_counter_title>(0, 0);
        else game.create<score_counter_title>(0, 0);
    }
    if (chain_complete() && line_growing < 700) line_growing += std::min(40.0, 700 - line_growing);
    if (fade.mode == kWaitingForCounters && line_growing == 700) {
        fade.mode = Fade::kRest;
        game.create<verdict>(0, 0);
    }
}

void results_controller::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double vw = game.st.view_width;
    do_colors(game);
    cover_canvas(game, 1);
    d.set_color({255, 255, 255});
    d.set_alpha(fade.level);
    d.rect(vw / 2 - 3, -5, vw / 2 + 3, line_growing);
    d.set_alpha(1);
}

void results_controller::on_room_end() {
    // The map and the next play point at the entry after the one just won; never saved.
    if (results_mission_won(g())) g().st.selected_mission += 1;
}

void rate_app(Game& g, results_controller& rc) {
    // Asked once per installation: the first new best above 12. `best_score_is` is only
    // ever set by a classic run, so no mission asks. The prompt is due here, and spent only
    // when its question comes on screen.
    rc.rating_triggered = 0;
    const GameState& st = g.st;
    if (g.save().read("score_section", "app_rating", 0) == 0 && st.best_score > 12 && st.best_score_is == 1)
        rc.rating_triggered = 1;
}

void show_rating_prompt(Game& g, results_controller& rc) {
    // Spent as it comes on screen, and only once the file says so: a save that does not take
    // the flag would otherwise bring the prompt at every new best. A question that never came
    // up (its screen ended first) is not spent.
    rc.msg = ask_question(g, kRatingQuestion, [&g] { return g.save().write("score_section", "app_rating", 1); });
}

} // namespace vel
