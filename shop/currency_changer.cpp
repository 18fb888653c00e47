#include "shop/currency_changer.hpp"

#include <algorithm>
#include <cmath>
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

void currency_changer::on_create() {
    Game& game = g();
    const double vw = game.st.view_width;
    // Measured against the count as it stands now, the price already taken.
    const double t = game.draw.text_width(Font::small_font, whole(game.st.hard_currency));
    power_slide_from = vw + 10;
    power_slide_to = vw - t - 58;
    x_power = power_slide_from;
}

void currency_changer::on_update() {
    if (fade.frame(*this) == Fade::Event::removed) return;
    // A quarter of a sine wave: fast at first, slowing down, there after 20 frames. The last
    // step lands on the end exactly: the sum of the steps and the sine's arithmetic come out
    // a hair beside it, and the figure would never count as arrived.
    power_slide_now = std::min(power_slide_now + 0.05, 1.0);
    if (level_is(power_slide_now, 1)) power_slide_now = 1;
    x_power = power_slide_now == 1
                  ? power_slide_to
                  : power_slide_from + std::sin(power_slide_now * M_PI / 2) * (power_slide_to - power_slide_from);
    if (disappearing == 0 && power_slide_now == 1) {
        disappearing = 1;
        set_timer(0, 30);   // the rest, then the fade
    }
}

void currency_changer::on_timer(int n) {
    if (n == 0) fade.fade_out();
}

void currency_changer::on_draw() {
    Draw& d = g().draw;
    sliding_figure_text(g(), fade.level);
    d.text(x_power, 26, std::string("-").append(whole(cost_results)));
    d.set_alpha(1);
}

} // namespace vel
