#include "shop/back_button.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

void back_button::on_create() {
    w = sheet_w(assets::button_sprite);
    h = sheet_h(assets::button_sprite);
    // 5 below the button column without its offset.
    x = column_x(g(), w);
    y = column_y_without_increment(h) + 5;
}

void back_button::leave(bool click) {
    fade.level = 1.5;
    g().create<extra_exitter>(0, 0);
    if (click) g().play("button_click");
}

void back_button::on_back_key() {
    // One key, one way off: the key is BACK's, and the corner icon leaves it be; once the
    // screen is being left (by the icon's tap, or BACK's), it does nothing.
    if (leaving_screen(g()) || !fade.shown()) return;
    leave(false);
}

void back_button::on_draw() {
    // The frame at full strength, the caption at the fade level; drawn pressed once used.
    const double p = pressed_offset();
    draw_button_frame(g(), x, y, w, h, p, 1, {255, 255, 255});
    white_centred(g(), Font::usual_font, std::min(1.0, fade.level));
    g().draw.text(x + w * 0.5, y + h * 0.5 + p + 4, "BACK");
    g().draw.set_alpha(1);
}

} // namespace vel
