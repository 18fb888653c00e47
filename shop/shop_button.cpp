/*
 * Judges on creation whether a locked scheme can be bought, and lets the answer set how bright the
 * button fades in and whether it then pulses. Pressing it starts the exit to the shop.
 */
#include "shop/shop_button.hpp"

#include "core/covers.hpp"
#include "engine/game.hpp"
#include "shop/color_scheme_parent.hpp"

namespace vel {

bool something_affordable(const GameState& st) {
    for (int id = 1; id <= 13; ++id) {
        const double price = scheme_price(id);
        // A price of 0 or less never counts, however many gems are held.
        if (price > 0 && st.color_scheme[id] == 2 && st.hard_currency >= price) return true;
    }
    return false;
}

void shop_button::on_create() {
    top_row_button_parent::on_create();
    something_to_buy = something_affordable(g().st) ? 1 : 0;
    fade.steps.full = something_to_buy == 1 ? 1 : 0.25;
}

void shop_button::on_update() {
    if (pulsing()) {
        pulse();
        return;
    }
    // The pulse waits for the fade-in to end.
    if (fade.frame(*this) == Fade::Event::arrived && something_to_buy == 1) fade.mode = kPulseDown;
}

int shop_button::icon_frame() const { return g().st.bar_type == 1 ? 12 : 9; }

void shop_button::action() {
    active = 2;
    g().create<exiter_to_shop>(0, 0);
    g().play("button_click");
}

void shop_button::on_title_left() {
    fade.steps.out = fade.level > 0.7 ? 0.1 : 0.05;
    fade.fade_out();
}

} // namespace vel
