#include "shop/color_scheme_parent.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "shop/currency_changer.hpp"
#include "shop/shop_controller.hpp"

namespace vel {

namespace {
constexpr double kTileW = 156;
constexpr double kGridW = 3 * kTileW + 2 * 30;   // 528: three columns 30 apart
constexpr Color kLockedFace{51, 51, 51};
} // namespace

double scheme_price(int id) {
    switch (id) {
    case 3: case 7: return 50;
    case 8: case 10: return 100;
    case 9: case 11: return 200;
    case 12: return 250;
    case 13: return 300;
    default: return 0;
    }
}

double color_scheme_parent::tile_x(const Game& g, double column) { return (g.st.view_width - kGridW) / 2 + 186 * column; }

double color_scheme_parent::tile_y(const Game& g, double row) {
    return 77 + row * (sheet_h(assets::lesser_button_sprite2) + 30) + g.st.button_increment;
}

void color_scheme_parent::on_create() {
    w = kTileW;
    h = sheet_h(assets::lesser_button_sprite2);
    x = tile_x(g(), place_x);
    y = tile_y(g(), place_y);
}

void color_scheme_parent::action() {
    Game& game = g();
    GameState& st = game.st;
    double* scheme = st.scheme(color_place);
    active = 0;
    if (!scheme) return;   // a tile of no scheme has nothing to switch or sell
    const int id = static_cast<int>(color_place);
    double& state = *scheme;

    if (state == 0 || (state == 1 && st.color_number > 1)) {
        // Switched on or off; a switch that could not be saved does not happen.
        const double next = state == 0 ? 1 : 0;
        if (!game.save().write("color_section", scheme_key(id), next)) {
            game.play("short_denial");
            game.refused_by_save();
            return;
        }
        state = next;
        st.color_number += next == 1 ? 1 : -1;
        game.play("button_click");
        return;
    }
    if (state == 1) {
        game.play("short_denial");   // the last scheme on stays on
        return;
    }

    shop_controller* shop = game.find<shop_controller>();
    if (st.hard_currency >= cost) {
        // Bought in one write of the scheme and the gems, and only once that write is in.
        const double gems = st.hard_currency - cost;
        auto s = game.save().open();
        s.write("color_section", scheme_key(id), 1);
        s.write("score_section", "hard_currency", gems);
        if (!s.close()) {
            game.play("short_denial");
            game.refused_by_save();   // not a lack of gems
            return;
        }
        for (auto* figure : game.all<currency_changer>()) figure->destroy();
        st.hard_currency = gems;
        state = 1;
        st.color_number += 1;
        // The figure measures the count it stands beside, so it comes after the price is taken.
        game.create<currency_changer>(0, 0)->cost_results = cost;
        game.play("bulls_eye");
        return;
    }
    // Too dear. During the blink a tap is silent and the blink goes on as it was.
    if (shop && shop->blinking_now()) return;
    game.play("short_denial");
    if (shop) shop->start_blink();
    for (auto* figure : game.all<currency_changer>()) figure->fade.fade_out();
}

void color_scheme_parent::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double p = pressed_offset();
    const double* scheme = game.st.scheme(color_place);
    const double state = scheme ? *scheme : 2;   // a tile of no scheme is drawn locked
    const bool locked = state != 0 && state != 1;
    // A bright border round an owned scheme that is on; a faint one round one that is off and
    // round a locked one.
    d.set_color({255, 255, 255});
    d.set_alpha(state == 1 ? 1 : 0.1);
    d.rect(x, y + p, x + w, y + h + p);
    d.set_alpha(1);
    if (locked) d.set_color(kLockedFace);
    else pick_new_color(game, color_place);
    d.rect(x + 3, y + 3 + p, x + w - 3, y + h - 3 + p);
    if (locked) {
        // A locked scheme: a grey tile with a gem, its price under it and a faint question mark.
        d.sprite(assets::currency_sprite, 0, x + w / 2, y + h / 2 - 8 + p);
        white_centred(game, Font::small_font, 1);
        d.text(x + w / 2, y + h / 2 + 50 + p, whole(cost));
        d.sprite(assets::question_sprite, 0, x + w - 25, y + 29 + p, 1, 1, 0, 0.25);
    }
    d.set_alpha(1);
}

} // namespace vel
