#include "extras/realhelp_cutscene.hpp"

#include <algorithm>
#include <cmath>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"
#include "engine/save_file.hpp"
#include "extras/extras_button.hpp"
#include "extras/extras_controller.hpp"

namespace vel {

const std::string realhelp_cutscene::kText =
    "Press STOP when you think the bar has filled up to the target number.##"
    "Closer stops cost less energy.##"
    "A miss bigger than the energy you have left ends the game.##"
    "Exact stop: 3 points, 3 gems.#"
    "Miss by one: 2 points, 2 gems.#"
    "Gems buy colour schemes, the campaign and new lives.##"
    "Good luck!#";

void realhelp_cutscene::on_update() {
    // Fully shown: on the title screen the extras button takes the help button's place
    // under it.
    if (fade.frame(*this) == Fade::Event::arrived && !g().exists<extras_button>() && !g().exists<extras_controller>())
        g().create<extras_button>(0, 0);
}

void realhelp_cutscene::close() {
    // Only a fully shown help closes; taps and keys while it comes up do nothing.
    if (fade.mode != Fade::kRest || !fade.shown()) return;
    Game& game = g();
    game.play("button_click");
    fade.fade_out();
    if (game.st.tutorialhelp == 1) {
        game.st.tutorialhelp = 0;
        game.save().write("score_section", "tutorialhelp", 0);
    }
}

void realhelp_cutscene::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double vw = game.st.view_width;
    do_colors(game);
    cover_canvas(game, fade.level);
    white_centred(game, Font::mission_font, fade.level);
    d.text_ext(vw / 2, 590, kText, 57, vw - 20);
    // The creature leans in the lower right corner, at (vw - 90, 1170) where the canvas is
    // scaled alike both ways. A desktop's canvas is stretched to the display's height, and a
    // picture is turned on the display: turned by 45 degrees it reaches further across the
    // canvas by sqrt((1 + k^2) / 2) of its half-size (k the stretch one way over the other),
    // and stands back from the edges by as much, so that it stays whole.
    const View& view = d.view();
    const double sx = view.port_w / std::max(1.0, view.region_w), sy = view.port_h / std::max(1.0, view.region_h);
    const double across = sx > 0 && sy > 0 ? std::sqrt((1 + (sy / sx) * (sy / sx)) / 2) : 1;
    const double down = sx > 0 && sy > 0 ? std::sqrt((1 + (sx / sy) * (sx / sy)) / 2) : 1;
    d.sprite(assets::boss_sprite, 1, vw - 90 * across, 1280 - 110 * down, 1, 1, 45, std::min(1.0, fade.level));
    d.set_alpha(1);
}

} // namespace vel
