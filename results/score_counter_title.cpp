/*
 * Fades the left chalice in and, once it has arrived, creates the counter that does the counting.
 * In a mission that counter raises sprite_parts step by step, and each draw turns its ratio to
 * parts_to_fill into the height of the filling laid over the empty picture.
 */
#include "results/score_counter_title.hpp"

#include <algorithm>
#include "assets/assets.hpp"
#include "engine/game.hpp"
#include "results/counter_layout.hpp"
#include "results/score_counter.hpp"

namespace vel {

void score_counter_title::on_create() {
    const GameState& st = g().st;
    parts_to_fill = st.mission_toggled == 1 ? target_in_steps(st) : 0;
}

void score_counter_title::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) g().create<score_counter>(0, 0);
}

void score_counter_title::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double cx = game.st.view_width * 0.25;
    const double a = std::min(1.0, fade.level);
    if (game.st.mission_toggled != 1) {
        d.sprite(assets::bigger_chalice, 0, cx, kChaliceY, 1, 1, 0, a);
        return;
    }
    d.sprite(assets::bigger_chalice, 7, cx, kChaliceY, 1, 1, 0, a);
    if (sprite_parts > 0 && parts_to_fill > 0) {
        // The filling rises from the bottom in proportion to the counted part; the bottom
        // rows stay the empty picture.
        const double rows = std::min(kChaliceSize, kChaliceSize * sprite_parts / parts_to_fill);
        // The same offset cuts the source picture and shifts it on screen, so the filling stays
        // aligned with the chalice; at half the parts, both start halfway down.
        const double top = kChaliceSize - rows;
        const double height = rows - kFillKeptRows;
        const double half = kChaliceSize / 2;
        // The first few steps may not clear the kept rows, and then nothing is drawn over the
        // empty chalice.
        if (height > 0)
            d.sprite_part(assets::bigger_chalice, 5, 0, top, kChaliceSize, height, cx - half,
                          kChaliceY - half + top, 1, 1, a);
    }
}

} // namespace vel
