#include "core/buttons.hpp"

#include "core/kind_names.hpp"
#include "core/palette.hpp"

namespace vel {

bool help_overlay_shown(const Game& g) { return g.count_kind(kinds::realhelp_cutscene) > 0; }

void draw_button_face(Game& g, double x, double y, double w, double h, double p, double alpha,
                      const std::string& caption) {
    Draw& d = g.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(alpha);
    d.rect(x, y + p, x + w, y + h + p);
    do_colors(g);
    d.set_alpha(1);
    d.rect(x + 5, y + 5 + p, x + w - 5, y + h - 5 + p);
    if (!caption.empty()) {
        d.set_color({255, 255, 255});
        d.set_alpha(alpha);
        d.set_font(Font::usual_font);
        d.set_halign(HAlign::center);
        d.set_valign(VAlign::middle);
        d.text(x + w * 0.5, y + h * 0.5 + p + 4, caption);
    }
    d.set_alpha(1);
}

void draw_icon_face(Game& g, double x, double y, double w, double h, double p, double alpha, int sheet, int frame) {
    draw_button_face(g, x, y, w, h, p, alpha, "");
    g.draw.sprite(sheet, frame, x + w * 0.5, y + h * 0.5 + p, 1, 1, 0, std::min(1.0, alpha));
    g.draw.set_alpha(1);
}

void ButtonBase::on_press() {
    if (shown_for_press() && active == 0) active = 1;
}

void ButtonBase::on_release() {
    if (active == 1 && shown_for_release() && !(help_guarded() && help_overlay_shown(g()))) action();
}

void button_parent::on_create() {
    w = sheet_w(sprite_sheet());
    h = sheet_h(sprite_sheet());
    x = home_x();
    y = home_y();
}

double button_parent::home_x() const { return column_x(g(), w); }
double button_parent::home_y() const { return column_y(g(), h); }

void button_parent::on_update() {
    // The button follows changes of the column's offset.
    if (y != home_y()) {
        x = home_x();
        y = home_y();
    }
    fade.frame(*this);
}

void button_parent::on_draw() {
    draw_button_face(g(), x, y, w, h, pressed_offset(), fade.level, caption);
}

double icon_button_parent::place_x(const Game& g, int c, int n) {
    const double wl = sheet_w(assets::lesser_button_sprite);
    const double x0 = (g.st.view_width - n * wl - (n - 1) * 10.0) * 0.5;
    return x0 + c * (wl + 10);
}

double icon_button_parent::place_y() const {
    const double h_main = sheet_h(assets::button_sprite);
    const double hl = sheet_h(assets::lesser_button_sprite);
    const double rows = row == 0 ? hl + 10 : 2 * hl + 20;
    return column_y(g(), h_main) - rows;
}

void icon_button_parent::on_create() {
    w = sheet_w(assets::lesser_button_sprite);
    h = sheet_h(assets::lesser_button_sprite);
    x = place_x(g(), static_cast<int>(column), static_cast<int>(columns));
    y = place_y();
}

void icon_button_parent::on_update() {
    if (y != place_y()) {
        x = place_x(g(), static_cast<int>(column), static_cast<int>(columns));
        y = place_y();
    }
    fade.frame(*this);
}

void icon_button_parent::on_draw() {
    draw_icon_face(g(), x, y, w, h, pressed_offset(), fade.level, assets::chalice_medium, icon_frame());
}

void top_row_button_parent::on_create() {
    w = sheet_w(assets::small_button_sprite);
    h = sheet_h(assets::small_button_sprite);
    x = top_row_x(g(), static_cast<int>(slot), static_cast<int>(slots));
    y = kTopRowY;
}

void top_row_button_parent::on_draw() {
    // White frame in bar style 0, black in style 1, at the fade level; the scheme colour inset
    // by 5 at full opacity; the icon centred at the fade level.
    Draw& d = g().draw;
    const double p = pressed_offset();
    const Color frame = g().st.bar_type == 1 ? Color{0, 0, 0} : Color{255, 255, 255};
    d.set_color(frame);
    d.set_alpha(fade.level);
    d.rect(x, y + p, x + w, y + h + p);
    do_colors(g());
    d.set_alpha(1);
    d.rect(x + 5, y + 5 + p, x + w - 5, y + h - 5 + p);
    d.sprite(assets::chalice_medium, icon_frame(), x + w * 0.5, y + h * 0.5 + p, 1, 1, 0, fade.level);
    d.set_alpha(1);
}

void corner_icon_parent::on_create() {
    w = sheet_w(assets::hud_buttons);
    h = sheet_h(assets::hud_buttons);
    x = corner_x(static_cast<int>(which));
    y = kCornerY;
}

} // namespace vel
