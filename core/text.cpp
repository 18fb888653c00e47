#include "core/text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include "engine/game.hpp"

namespace vel {

std::string whole(double v) {
    const double t = std::trunc(v);
    char b[32];
    // Every number the game shows fits a long long, written without printf's float machinery.
    if (std::abs(t) < 1e18) {
        const auto r = std::to_chars(b, b + sizeof b, static_cast<long long>(t));
        return std::string(b, r.ptr);
    }
    std::snprintf(b, sizeof b, "%.0f", t);
    return b;
}

void white_centred(Game& g, Font f, double alpha) {
    Draw& d = g.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(alpha);
    d.set_font(f);
    d.set_halign(HAlign::center);
    d.set_valign(VAlign::middle);
}

double fit_scale(Game& g, const std::string& s, double wrap, double room) {
    const double w = g.metrics().text_width(g.draw.font(), s, wrap);
    return w > room && room > 0 ? room / w : 1;
}

void text_ext_within(Game& g, double x, double y, const std::string& s, double sep, double wrap, double room) {
    const double k = fit_scale(g, s, wrap, room);
    // The line distance is scaled with the letters: given as sep / k, it stays sep.
    g.draw.text_ext_transformed(x, y, s, sep / k, wrap, k, k, 0);
}

void sliding_figure_text(Game& g, double alpha) {
    Draw& d = g.draw;
    d.set_color(g.st.bar_type == 1 ? Color{0, 0, 0} : Color{255, 255, 255});
    d.set_alpha(alpha);
    d.set_font(Font::small_font);
    d.set_halign(HAlign::right);
    d.set_valign(VAlign::middle);
}

} // namespace vel
