/*
 * Sets up the shop's elements, then paints the background, title and gem count behind them each
 * frame. A blink of the count is a chain of timer 1: each firing moves `blinking` on and starts
 * the timer again, and drawing reads only whether that number is even.
 */
#include "shop/shop_controller.hpp"

#include <cmath>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"
#include "shop/back_button.hpp"
#include "shop/color_scheme_parent.hpp"

namespace vel {

void shop_controller::on_create() {
    Game& game = g();
    GameState& st = game.st;
    do_scaling(game);
    st.button_increment = 100;
    blinking = 0;
    blinking_delay = 5;
    game.create<color_button1>(0, 0);
    game.create<color_button2>(0, 0);
    game.create<color_button3>(0, 0);
    game.create<color_button4>(0, 0);
    game.create<color_button5>(0, 0);
    game.create<color_button7>(0, 0);
    game.create<color_button21>(0, 0);
    game.create<color_button22>(0, 0);
    game.create<color_button23>(0, 0);
    game.create<color_button24>(0, 0);
    game.create<color_button25>(0, 0);
    game.create<color_button27>(0, 0);
    game.create<beginner>(0, 0);
    game.create<instant_restart_button>(0, 0);
    game.create<back_button>(0, 0);
    st.bar_type = bar_style_on(st.pallete, st.bar_type);
}

void shop_controller::on_timer(int n) {
    if (n != 1) return;
    // With a delay of 5, the firings at frames 5 to 35 count 1 to 7; the one at 40 finds 7, shows
    // the count again and leaves the timer stopped.
    if (blinking < 7) {
        blinking += 1;
        start_blink();
    } else {
        blinking = 0;
    }
}

void shop_controller::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double vw = game.st.view_width;
    do_colors(game);
    cover_canvas(game, 1);

    white_centred(game, Font::title_font, 1);
    d.text(vw / 2, 125, "CHOOSE COLORS");

    // The gem count at the top right, its gem before it; both gone while the blink hides them.
    if (std::fmod(blinking, 2) == 0) {
        const std::string count = whole(game.st.hard_currency);
        white_centred(game, Font::small_font, 1);
        // Set after white_centred(), so that the count ends at vw - 10 whatever its length. The
        // gem moves left by the count's width: 40 units wide, it puts the gem at vw - 95.
        d.set_halign(HAlign::right);
        const double t = d.text_width(count);
        d.text(vw - 10, 26, count);
        d.sprite(assets::chalice_sprite, 5, vw - 55 - t, 10);
    }
    d.set_alpha(1);
}

void shop_controller::on_room_end() { g().draw.release_textures_requested = true; }

} // namespace vel
