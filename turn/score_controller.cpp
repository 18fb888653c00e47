// The score and the energy gauge in the top right corner of the play screen.
#include "turn/score_controller.hpp"

#include <algorithm>
#include <cmath>
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

// Both rows share this distance, so their icons line up in one column. With texts 40 and 20 wide
// it is 94: the wider text ends 10 from the edge and starts at 50, 44 to the right of the icon's
// left edge.
double score_display_distance(Game& g) {
    Draw& d = g.draw;
    return 54 + std::max(d.text_width(Font::small_font, whole(g.st.current_score)),
                         d.text_width(Font::small_font, whole(g.st.gap)));
}

double score_icon_x(Game& g) {
    const GameState& st = g.st;
    const int sel = clamp_mission(st.selected_mission);
    // A boss fight draws no energy row, so only the width of the hit count matters here.
    if (st.mission_toggled == 1 && st.mission_boss[sel] == 1)
        return st.view_width - (54 + g.draw.text_width(Font::small_font, whole(in_steps(st, sel, st.current_score))));
    return st.view_width - score_display_distance(g);
}

void score_controller::on_create() {
    // A third of the starting energy, cut to a whole number: 30 gives 10, 50 gives 16. It is taken
    // once, so gap_initial must be set before this element is created.
    gap_segment = std::trunc(g().st.gap_initial / 3);
}

void score_controller::on_update() { fade.frame(*this); }

void score_controller::on_draw() {
    Game& game = g();
    const GameState& st = game.st;
    Draw& d = game.draw;
    const double vw = st.view_width;
    const double alpha = fade.level;
    d.set_color({255, 255, 255});
    d.set_alpha(alpha);
    d.set_font(Font::small_font);
    d.set_halign(HAlign::right);
    d.set_valign(VAlign::middle);
    const double dist = score_display_distance(game);
    const int sel = clamp_mission(st.selected_mission);
    const bool mission = st.mission_toggled == 1;
    const bool boss = mission && st.mission_boss[sel] == 1;
    if (!mission) {
        d.sprite(assets::chalice_sprite, 0, vw - dist, 10, 1, 1, 0, alpha);
        d.text(vw - 10, 25, whole(st.current_score));
    } else if (!boss) {
        d.text(vw - 10, 25, whole(st.current_score));
        d.sprite(assets::chalice_sprite, 13, vw - dist, 7, 1, 1, 0, alpha);
    } else {
        // A boss's strength is shown in hits.
        d.text(vw - 10, 25, whole(in_steps(st, sel, st.current_score)));
        d.sprite(assets::chalice_sprite, 13, score_icon_x(game), 7, 1, 1, 0, alpha);
    }
    if (!boss) {
        const double gv = st.gap, g0 = st.gap_initial, s = gap_segment;
        // The four tests split the energy into bands that do not overlap. Starting from 30 with a
        // segment of 10, frame 9 covers 20 and up, 10 covers 10 to below 20, 11 anything lower but
        // above 0, and 12 exactly 0.
        if (gv >= g0 - s) d.sprite(assets::chalice_sprite, 9, vw - dist, 47, 1, 1, 0, alpha);
        if (gv < g0 - s && gv >= g0 - 2 * s) d.sprite(assets::chalice_sprite, 10, vw - dist, 47, 1, 1, 0, alpha);
        if (gv < g0 - 2 * s && gv > 0) d.sprite(assets::chalice_sprite, 11, vw - dist, 47, 1, 1, 0, alpha);
        if (gv == 0) d.sprite(assets::chalice_sprite, 12, vw - dist, 47, 1, 1, 0, alpha);
        // From 100 up in a mission the number ends 1 from the edge instead of 10; the icon stays
        // where it is.
        d.text(mission && gv >= 100 ? vw - 1 : vw - 10, 63, whole(gv));
    }
    d.set_alpha(1);
}

} // namespace vel
