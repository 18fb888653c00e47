#include "core/buttons.hpp"

#include "core/covers.hpp"
#include "core/dialog_overlay.hpp"
#include "core/help_overlay.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"

namespace vel {

bool help_overlay_shown(const Game& g) { return g.exists<HelpOverlay>(); }
bool dialog_shown(const Game& g) { return g.exists<DialogOverlay>(); }

void draw_button_frame(Game& g, double x, double y, double w, double h, double p, double alpha, Color frame) {
    Draw& d = g.draw;
    d.set_color(frame);
    d.set_alpha(alpha);
    d.rect(x, y + p, x + w, y + h + p);
    do_colors(g);
    d.set_alpha(1);
    // Covers all but a border 5 wide, so only that border fades with alpha; the frame must
    // therefore be drawn first.
    d.rect(x + 5, y + 5 + p, x + w - 5, y + h - 5 + p);
}

void draw_button_face(Game& g, double x, double y, double w, double h, double p, double alpha,
                      const std::string& caption) {
    draw_button_frame(g, x, y, w, h, p, alpha, {255, 255, 255});
    if (!caption.empty()) {
        white_centred(g, Font::usual_font, alpha);
        g.draw.text(x + w * 0.5, y + h * 0.5 + p + 4, caption);
    }
    g.draw.set_alpha(1);
}

void draw_focus_frame(Game& g, double x, double y, double w, double h, double alpha, double inset) {
    // A bracket of two bars at each corner, reaching inwards along the edges.
    constexpr double kThick = 5;
    const double x1 = x + inset, y1 = y + inset, x2 = x + w - inset, y2 = y + h - inset;
    const double arm = std::min(26.0, std::min(x2 - x1, y2 - y1) / 4);
    Draw& d = g.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(std::clamp(alpha, 0.0, 1.0));
    d.rect(x1, y1, x1 + arm, y1 + kThick);
    d.rect(x1, y1, x1 + kThick, y1 + arm);
    d.rect(x2 - arm, y1, x2, y1 + kThick);
    d.rect(x2 - kThick, y1, x2, y1 + arm);
    d.rect(x1, y2 - kThick, x1 + arm, y2);
    d.rect(x1, y2 - arm, x1 + kThick, y2);
    d.rect(x2 - arm, y2 - kThick, x2, y2);
    d.rect(x2 - kThick, y2 - arm, x2, y2);
    d.set_alpha(1);
}

void draw_icon_face(Game& g, double x, double y, double w, double h, double p, double alpha, int sheet, int frame) {
    draw_button_face(g, x, y, w, h, p, alpha, "");
    g.draw.sprite(sheet, frame, x + w * 0.5, y + h * 0.5 + p, 1, 1, 0, std::min(1.0, alpha));
    g.draw.set_alpha(1);
}

bool ButtonBase::blocked() const {
    return leaving_screen(g()) || (help_guarded() && help_overlay_shown(g())) || (!on_dialog() && dialog_shown(g()));
}

void ButtonBase::on_press() {
    if (blocked()) return;
    // Only a button at 0 can be pressed here, so one locked at 3 stays locked, and its release,
    // which needs 1, does nothing.
    if (shown_for_press() && active == 0) active = 1;
}

void ButtonBase::on_release() {
    if (blocked()) {
        // Held as another way off began, or as the help came over it: the button springs
        // back and does nothing.
        if (active == 1) active = 0;
        return;
    }
    // active is still 1 while action() runs, and this handler does not put it back afterwards.
    if (active == 1 && shown_for_release()) action();
}

bool ButtonBase::on_focus_press() {
    // Held by the finger already: the key presses nothing twice.
    if (active == 1) return false;
    on_press();
    return active == 1;
}

void ButtonBase::on_focus_release() {
    // Let go by now (another way off began, the finger slid off): nothing to release.
    if (active != 1) return;
    on_release();
    on_release_anywhere();
}

void ButtonBase::on_draw_focus() {
    draw_focus_frame(g(), x, y + pressed_offset(), w, h, fade.level / fade.steps.full, kFocusInset);
}

void top_row_button_parent::on_draw_focus() {
    // Whole from the row's level on: a button that calls the player pulses up from there and
    // back, and its focus frame stays as it is rather than fading with the pulse.
    draw_focus_frame(g(), x, y + pressed_offset(), w, h, fade.level / kRowLevel, kFocusInset);
}

void corner_icon_parent::on_draw_focus() {
    // The icon has no frame of its own: the brackets stand round it.
    draw_focus_frame(g(), x, y, w, h, fade.level / fade.steps.full, -4);
}

void top_row_button_parent::pulse() {
    if (fade.mode == kPulseDown) {
        // The step is cut to the distance left: from 1 the level reaches 0.28 in 18 frames, and
        // the 19th takes only 0.03. A level already below 0.25 gives a negative step and is lifted
        // to 0.25 at once.
        fade.level -= std::min(0.04, fade.level - 0.25);
        if (level_is(fade.level, 0.25)) {
            fade.level = 0.25;
            fade.mode = kPulseUp;
        }
    } else if (fade.mode == kPulseUp) {
        fade.level += std::min(0.04, 1 - fade.level);
        if (level_is(fade.level, 1)) {
            fade.level = 1;
            fade.mode = kPulseDown;
        }
    }
}

bool top_row_button_parent::shown_while_calling() const {
    if (fade.mode == Fade::kOut) return false;
    return pulsing() || fade.level >= 0.25 || level_is(fade.level, 0.25);
}

void corner_icon_parent::on_press() {
    if (!blocked() && fade.shown()) active = 1;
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

double icon_button::icon_x(const Game& g, int column) {
    const double W = sheet_w(assets::button_sprite), lw = sheet_w(assets::lesser_button_sprite);
    return (g.st.view_width - W) / 2 + column * (lw + 10);
}

double icon_button::icon_y(const Game& g, int row) {
    const double H = sheet_h(assets::button_sprite), lh = sheet_h(assets::lesser_button_sprite);
    // Rows are spaced by the small picture's height plus 10: with a height of 100, row 1 stands
    // 110 above the main button's place and row 2 stands 220 above it.
    const double above = row == 1 ? lh + 10 : 2 * lh + 20;
    return column_y(g, H) - above;
}

void icon_button::place() {
    x = icon_x(g(), static_cast<int>(column));
    // The stored row counts from 0 but icon_y counts from 1: a button built with row 2 stores 1
    // and passes 2 here.
    y = icon_y(g(), static_cast<int>(row) + 1);
}

void icon_button::on_create() {
    // As wide as the small button picture, as tall as the main one.
    w = sheet_w(assets::lesser_button_sprite);
    h = sheet_h(assets::button_sprite);
    place();
}

void icon_button::on_update() {
    // Follows changes of the column's offset, as the main button does.
    place();
    fade.frame(*this);
}

void icon_button::on_draw() {
    // A level above 1 (a spent one-shot button) draws fully opaque.
    draw_icon_face(g(), x, y, w, h, pressed_offset(), std::min(1.0, fade.level), assets::chalice_medium, icon_frame());
}

void top_row_button_parent::on_create() {
    w = sheet_w(assets::small_button_sprite);
    h = sheet_h(assets::small_button_sprite);
    bool sound = slot == kSoundSlot;
    // Only buttons that already exist are seen, so a neighbour made before the sound button would
    // lay itself out for three slots.
    for (const auto* b : g().all<top_row_button_parent>()) sound = sound || b->slot == kSoundSlot;
    slots = sound ? 4 : 3;
    // Without the sound button, slots 0 and 1 keep their places and slot 3 becomes place 2, which
    // closes the gap.
    const double place = sound || slot < kSoundSlot ? slot : slot - 1;
    x = top_row_x(g(), static_cast<int>(place), static_cast<int>(slots));
    y = kTopRowY;
}

void top_row_button_parent::on_draw() {
    // White frame in bar style 0, black in style 1, at the fade level; the scheme colour inset
    // by 5 at full opacity; the icon centred at the fade level.
    Draw& d = g().draw;
    const double p = pressed_offset();
    draw_button_frame(g(), x, y, w, h, p, fade.level, g().st.bar_type == 1 ? Color{0, 0, 0} : Color{255, 255, 255});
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
