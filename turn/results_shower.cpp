#include "turn/results_shower.hpp"

#include <cmath>
#include "core/text.hpp"
#include "engine/game.hpp"
#include "turn/score_controller.hpp"

namespace vel {

void results_shower::on_create() {
    const double d = score_display_distance(g());
    start_x = g().st.view_width;
    end_x = g().st.view_width - d - 5;
    x1 = x2 = start_x;
}

void results_shower::on_update() {
    fade.rise();   // to 0.28 in 7 frames: the steps of 0.04 pass 0.25 without a stop at it
    // Eased slide: the sine of the position reaches the end after 15 frames.
    slide1 = std::min(1.0, slide1 + 0.07);
    slide2 = std::min(1.0, slide2 + 0.07);
    x1 = start_x + std::sin(slide1 * M_PI / 2) * (end_x - start_x);
    x2 = start_x + std::sin(slide2 * M_PI / 2) * (end_x - start_x);
}

void results_shower::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    sliding_figure_text(game, fade.level);
    d.text(x2, 63, std::string("-").append(whole(miss)));
    d.text(x1, 25, game.st.mission_toggled == 1 ? std::string("-").append(whole(dtarget)) : std::string("+").append(whole(points)));
    d.set_alpha(1);
}

} // namespace vel
