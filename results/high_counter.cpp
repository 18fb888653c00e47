/*
 * Slides the right-hand number in and, in mission mode, then starts the left-hand chalice, so the
 * target stands before counting begins.
 */
#include "results/high_counter.hpp"

#include "engine/game.hpp"
#include "results/counter_layout.hpp"
#include "results/score_counter_title.hpp"

namespace vel {

void high_counter::on_create() {
    const GameState& st = g().st;
    mission_target = st.mission_toggled == 1 ? target_in_steps(st) : 0;
}

void high_counter::on_update() {
    if (number_arrives(fade, reducing)) {
        // Leaving the fade-in mode makes `number_arrives` return false from here on, so the
        // chalice is created only once.
        fade.mode = kCounted;
        if (g().st.mission_toggled == 1) g().create<score_counter_title>(0, 0);
    }
}

void high_counter::on_draw() {
    const GameState& st = g().st;
    draw_number(g(), st.view_width * 0.75, kNumberY + reducing, fade.level,
                st.mission_toggled == 1 ? mission_target : st.best_score);
}

} // namespace vel
