#include "extras/extras_controller.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "core/text.hpp"
#include "extras/exit_button.hpp"
#include "extras/facebook_button.hpp"
#include "extras/tessalune_button.hpp"
#include "extras/twitter_button.hpp"
#include "results/achievements_button.hpp"
#include "results/highscore_button.hpp"
#include "version.hpp"

namespace vel {

int campaign_completed_percent(double current_mission) {
    // Of the 77 steps from the first entry to the last; whole numbers, so that no rounding of
    // 100 / 77 can lift the furthest progress to 99.
    const int passed = std::clamp(clamp_mission(current_mission) - 1, 0, kMissionCount - 2);
    return passed * 100 / (kMissionCount - 1);
}

void extras_controller::on_create() {
    Game& game = g();
    do_scaling(game);
    // Its icon buttons stand 150 below their place on a screen with no offset.
    game.st.button_increment = -150;
    game.create<beginner>(0, 0);
    game.create<facebook_button>(0, 0);
    game.create<twitter_button>(0, 0);
    game.create<tessalune_button>(0, 0);
    game.create<highscore_button>(0, 0);
    game.create<achievements_button>(0, 0);
    game.create<exit_button>(0, 0);
    game.create<instant_restart_button>(0, 0);
}

void extras_controller::on_room_end() { g().draw.release_textures_requested = true; }

std::string extras_controller::credits() const {
    // Short enough to stand above the second bar on the narrowest phone's canvas too.
    return "A game of progress bars, accuracy and Force sensitivity.#"
           "By the VELMORA team: " + g().settings.get("FEEDBACK_MAIL_ADDRESS") + "##"
           "Music, sounds and pictures: our own, composed, synthesised and drawn for VELMORA.#"
           "Fonts: League Spartan (SIL Open Font License 1.1) and Open Sans (Apache License 2.0).";
}

void extras_controller::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double vw = game.st.view_width, cx = vw / 2;
    // 700 wide, or what a narrow phone's canvas has room for.
    const double span = std::min(700.0, vw - 20);
    do_colors(game);
    cover_canvas(game, 1);
    // Everything white, centred on the middle with its top at its place, at the text's fade.
    d.set_color({255, 255, 255});
    d.set_alpha(fade.level);
    d.set_halign(HAlign::center);
    d.set_valign(VAlign::top);
    d.set_font(Font::title_font);
    d.text(cx, 50, "VELMORA");
    d.rect((vw - span) / 2, 132, (vw + span) / 2, 138);
    d.set_font(Font::instructions_font);
    d.text_ext(cx, 160, credits(), d.text_height("H") + 10, span);
    d.rect((vw - span) / 2, 677, (vw + span) / 2, 683);

    const GameState& st = game.st;
    d.set_font(Font::small_font);
    const double sep = d.text_height("H") + 8;
    const double records_wrap = span - 20;
    d.text_ext(cx, 715, "Campaign Completed (%)#" + std::to_string(campaign_completed_percent(st.current_mission)), sep,
               records_wrap);
    d.text_ext(cx, 826, "Classic: Most Specials#" + whole(st.max_specials), sep, records_wrap);
    d.text_ext(cx, 937, "Classic: Best Score#" + whole(st.best_score), sep, records_wrap);

    d.set_font(Font::instructions_font);
    d.set_halign(HAlign::right);
    d.set_alpha(std::min(fade.level, 0.3));
    d.text(vw - 7, 7, version_text);
    d.set_alpha(1);
}

} // namespace vel
