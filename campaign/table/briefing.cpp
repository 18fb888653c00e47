#include "campaign/table/briefing.hpp"

#include <algorithm>
#include "assets/assets.hpp"
#include "campaign/table/missions.hpp"
#include "core/layout.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

namespace {
// How far the goal line keeps from the sides of a canvas too narrow for it.
constexpr double kBriefingMargin = 20;
}

std::string briefing_text(const std::string& type, double n) {
    const std::string N = whole(n);
    const bool plural = n > 1;
    if (type == "score") return "SCORE " + N + (plural ? " POINTS!" : " POINT!");
    if (type == "survive") return "SURVIVE " + N + (plural ? " TURNS!" : " TURN!");
    if (type == "specials") return "EARN " + N + (plural ? " SPECIALS!" : " SPECIAL!");
    if (type == "3pointers") return "GET  " + N + (plural ? "  3POINTERS!" : "  3POINTER!");
    if (type == "2pointers") return "WIN  " + N + (plural ? "  2POINTERS!" : "  2POINTER!");
    if (type == "boss") return "AND SO IT GOES";
    return "";
}

void draw_briefing(Game& g, const BriefingValues& b) {
    const int sel = clamp_mission(g.st.selected_mission);
    Draw& d = g.draw;
    d.set_font(Font::title_font);
    const std::string text = briefing_text(g.st.mission_type[sel], b.target_score);
    // Narrowed where a phone's canvas is too narrow for it; the row starts at its left edge.
    const double k = fit_scale(g, text, -1, g.st.view_width - 2 * kBriefingMargin);
    d.text_transformed(g.st.view_width * 0.5, kTextLineY, text, k, k, 0);
    const double w = d.text_width(text) * k;
    // Lives outside 0..7 (a hand-edited file) still draw a row of seven places.
    const int maxlives = static_cast<int>(std::clamp(b.maxlives, 0.0, 7.0));
    const int now = static_cast<int>(std::clamp(b.nowlives, 0.0, static_cast<double>(maxlives)));
    auto place = [&](int i) { return (g.st.view_width - w) * 0.5 + b.spritegap * i; };
    const double alpha = std::min(1.0, b.animation_var);
    for (int i = now; i < maxlives; ++i) d.sprite(assets::chalice_sprite, 16, place(i), 499, 1, 1, 0, alpha);
    for (int i = 0; i < now; ++i) d.sprite(assets::chalice_sprite, 15, place(i), 499, 1, 1, 0, alpha);
    if (now < maxlives) {
        if (b.animation_var > 0.1)
            d.sprite(assets::chalice_sprite, 15, place(now), 499, 1, 1, 0, std::min(alpha, b.animation_var1));
        else
            d.sprite(assets::chalice_sprite, 16, place(now), 499, 1, 1, 0, alpha);
    }
}

} // namespace vel
