/*
 * Shows the target number and paces the start of a turn: once faded in, it waits 10 frames,
 * creates the stop_button and sets the controllior timer that lets the bar fill. Its removal
 * creates the after_painter, which judges the stop.
 */
#include "turn/percent_painter.hpp"

#include "core/text.hpp"
#include "turn/after_painter.hpp"
#include "turn/controllior.hpp"
#include "turn/stop_button.hpp"

namespace vel {

void percent_painter::on_update() {
    const Fade::Event e = fade.frame(*this);
    if (e == Fade::Event::removed) return;
    if (e == Fade::Event::arrived) set_timer(3, 10);
    // Both clamps settle the scale on exactly 1.
    if (text_scale > 1) text_scale = std::max(1.0, text_scale - 0.05);
    else if (text_scale < 1) text_scale = std::min(1.0, text_scale + 0.05);
}

void percent_painter::on_timer(int n) {
    if (n != 3) return;
    g().create<stop_button>(0, 0);
    if (auto* c = g().find<controllior>()) c->set_timer(1, 15);   // the bar fills 15 frames later
}

void percent_painter::on_draw() {
    Game& game = g();
    white_centred(game, Font::usual_font, fade.level);
    game.draw.text_transformed(game.st.view_width * 0.5, kTextLineY - rise, whole(game.st.guess_percentage),
                               text_scale, text_scale, 0);
    game.draw.set_alpha(1);
}

void percent_painter::on_destroy() { g().create<after_painter>(0, 0); }

} // namespace vel
