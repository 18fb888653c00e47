#include "campaign/zone_sign.hpp"

#include <string>
#include "core/layout.hpp"
#include "core/text.hpp"

namespace vel {

namespace {
constexpr int kIconFrame = 5;        // mission_sprites: the target, as on the mission stats
constexpr double kTextGap = 16;      // between the text and the end of a line
constexpr double kIconGap = 8;       // between the end of a line and its icon
constexpr double kLine = 4;          // the lines' thickness
constexpr double kLineGap = 6;       // between the text and a line, above and below
std::string sign_text(double needed_score) { return std::string("ZONE ").append(whole(needed_score)); }
} // namespace

ZoneSignLayout zone_sign_layout(Game& g, double cx, double cy, double needed_score) {
    Draw& d = g.draw;
    d.set_font(Font::usual_font);
    const std::string text = sign_text(needed_score);
    const double tw = d.text_width(text), th = d.metrics() ? d.metrics()->ascent(Font::usual_font) : 36;
    const double half = tw * 0.5 + kTextGap;
    const double icon_half = sheet_w(assets::mission_sprites) * 0.5;
    ZoneSignLayout l;
    l.text_w = tw;
    l.left = cx - half;
    l.right = cx + half;
    l.top = cy - th * 0.5 - kLineGap - kLine;
    l.bottom = cy + th * 0.5 + kLineGap + kLine;
    l.icon_left_x = l.left - kIconGap - icon_half;
    l.icon_right_x = l.right + kIconGap + icon_half;
    return l;
}

void draw_zone_sign(Game& g, double cx, double cy, double needed_score, double alpha) {
    const ZoneSignLayout l = zone_sign_layout(g, cx, cy, needed_score);
    Draw& d = g.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(alpha);
    d.rect(l.left, l.top, l.right, l.top + kLine);
    d.rect(l.left, l.bottom - kLine, l.right, l.bottom);
    d.sprite(assets::mission_sprites, kIconFrame, l.icon_left_x, cy, 1, 1, 0, alpha);
    d.sprite(assets::mission_sprites, kIconFrame, l.icon_right_x, cy, 1, 1, 0, alpha);
    white_centred(g, Font::usual_font, alpha);
    d.text(cx, cy, sign_text(needed_score));
    d.set_alpha(1);
}

} // namespace vel
