/*
 * Runs the left-hand count on a timer that re-arms itself after each step, first set once the
 * number has slid into place. In a mission each step also advances the chalice's filling; in a
 * classic run reaching the score brings the right chalice.
 */
#include "results/score_counter.hpp"

#include <algorithm>
#include "engine/game.hpp"
#include "results/counter_layout.hpp"
#include "results/high_counter_title.hpp"
#include "results/score_counter_title.hpp"

namespace vel {

void score_counter::on_create() {
    const GameState& st = g().st;
    count_to_do = 0;
    if (st.mission_toggled == 1) {
        const int sel = clamp_mission(st.selected_mission);
        const double target = st.mission_target[sel];
        // What is left is taken from the target to give the part achieved, capped at the target:
        // 50 with -5 left gives 55, cut to 50.
        count_to_do = in_steps(st, sel, std::min(target, target - st.current_score));
    }
}

void score_counter::on_update() {
    if (number_arrives(fade, reducing)) {
        fade.mode = kCounting;
        set_timer(0, static_cast<int>(score_count_pause));
    }
}

void score_counter::on_timer(int n) {
    if (n != 0) return;
    Game& game = g();
    const GameState& st = game.st;
    const int pause = static_cast<int>(score_count_pause);
    if (st.mission_toggled == 1) {
        if (score_count < count_to_do) {
            score_count += 1;
            if (auto* title = game.find<score_counter_title>()) title->sprite_parts += 1;
            game.play("score_coin");
            set_timer(0, pause);
        }
        return;
    }
    // The step that reaches the score still re-arms the timer, so one idle tick follows. A score
    // of 0 brings the chalice on the first tick, without a coin.
    if (st.current_score > score_count) {
        game.play("score_coin");
        score_count += 1;
        set_timer(0, pause);
    }
    // The best-score chalice comes once, on the tick that reached the score.
    if (!best_chalice_made_ && score_count >= st.current_score) {
        best_chalice_made_ = true;
        game.create<high_counter_title>(0, 0);
    }
}

void score_counter::on_draw() {
    draw_number(g(), g().st.view_width * 0.25, kNumberY + reducing, fade.level, score_count);
}

} // namespace vel
