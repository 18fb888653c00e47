#include "results/icon_button.hpp"

namespace vel {

double icon_button::icon_x(const Game& g, int column) {
    const double W = sheet_w(assets::button_sprite), lw = sheet_w(assets::lesser_button_sprite);
    return (g.st.view_width - W) / 2 + column * (lw + 10);
}

double icon_button::icon_y(const Game& g, int row) {
    const double H = sheet_h(assets::button_sprite), lh = sheet_h(assets::lesser_button_sprite);
    const double above = row == 1 ? lh + 10 : 2 * lh + 20;
    return column_y(g, H) - above;
}

void icon_button::place() {
    x = icon_x(g(), static_cast<int>(column));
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

} // namespace vel
