/*
 * Steps a cover's fade on each update and paints it over the canvas; an exit cover changes room
 * once opaque, an entry cover removes itself once clear.
 */
#include "core/covers.hpp"

#include <algorithm>
#include "core/fade.hpp"
#include "core/palette.hpp"

namespace vel {

bool leaving_screen(const Game& g) { return g.exists<ScreenExit>(); }

void fill_canvas(Game& g) { g.draw.rect(0, 0, g.st.view_width, 1280); }

void cover_canvas(Game& g, double level) {
    g.draw.set_alpha(std::clamp(level, 0.0, 1.0));
    fill_canvas(g);
    g.draw.set_alpha(1);
}

void ExitCover::on_update() {
    // Unclamped steps can overshoot: with 0.3 the level goes from 0.9 to 1.2, which rise() does
    // not report.
    if (fade.rise() || fade.level > 1) g().goto_room(to_);
}

void ExitCover::on_draw() {
    do_colors(g());
    cover_canvas(g(), fade.level);
}

void EntryCover::on_update() {
    if (fade.fall() || fade.level < 0) destroy();
}

void EntryCover::on_draw() {
    do_colors(g());
    cover_canvas(g(), fade.level);
}

} // namespace vel
