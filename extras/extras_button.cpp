#include "extras/extras_button.hpp"

#include "core/covers.hpp"
#include "core/instant_restart_button.hpp"
#include "core/text.hpp"

namespace vel {

void extras_button::action() {
    active = 2;
    g().create<exitter_to_extras>(0, 0);
    g().play("button_click");
}

void extras_button::on_destroy() { g().create<instant_restart_button>(0, 0); }

void extras_button::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const bool dark = game.st.bar_type == 1;
    const double p = pressed_offset();
    draw_button_frame(game, x, y, w, h, p, fade.level, dark ? Color{0, 0, 0} : Color{255, 255, 255});
    // The chalice and the best score side by side, centred on the button as a pair. The
    // chalice's drawing fills three quarters of its frame's width. A score too long for the
    // face (four digits and more) is narrowed to fit it.
    const std::string score = whole(game.st.best_score);
    d.set_font(game.st.best_score < 100 ? Font::smallest_font : Font::smallestest_font);
    const double icon_w = sheet_w(assets::chalice_medium) * 0.75, gap = 4, room = w - 14;
    const double tw = d.text_width(score);
    const double xs = std::min(1.0, (room - icon_w - gap) / tw);
    const double left = x + (w - icon_w - gap - tw * xs) * 0.5, cy = y + h * 0.5 + p;
    d.sprite(assets::chalice_medium, dark ? 21 : 0, left + icon_w * 0.5, cy, 1, 1, 0, fade.level);
    d.set_color(dark ? Color{0, 0, 0} : Color{255, 255, 255});
    d.set_alpha(fade.level);
    d.set_halign(HAlign::left);
    d.set_valign(VAlign::middle);
    d.text_transformed(left + icon_w + gap, cy + 3, score, xs, 1, 0);
    d.set_alpha(1);
}

} // namespace vel
