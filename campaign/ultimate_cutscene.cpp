/*
 * Runs two fades, one for the whole screen and one for the text on it. A tap only starts a
 * fade-out; on_update acts once that fade has ended, moving cutscenes_count to the next story
 * entry and fading the text in again, or destroying the element.
 */
#include "campaign/ultimate_cutscene.hpp"

#include <algorithm>
#include "campaign/cutscene.hpp"
#include "campaign/table/missions.hpp"
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"

namespace vel {

namespace {
constexpr int kLastStory = kMissionCount - 1;
constexpr double kLineSep = 90, kWrap = 700;
}

void ultimate_cutscene::on_update() {
    if (text.mode == Fade::kIn && text.rise()) {
        text.mode = Fade::kRest;
    } else if (text.mode == Fade::kOut && text.fall()) {
        // The next story's text.
        int n = clamp_mission(cutscenes_count) + 1;
        while (n < kLastStory && !is_story_entry(n)) ++n;
        // From entry 0 the search stops at 11; a count already at 77 makes n 78, which the cap
        // brings back into the table.
        cutscenes_count = std::min(n, kLastStory);
        text.mode = Fade::kIn;
    }
    if (screen.mode == Fade::kIn && screen.rise()) screen.mode = Fade::kRest;
    else if (screen.mode == Fade::kOut && screen.fall()) destroy();
}

void ultimate_cutscene::on_press_anywhere() {
    if (!screen.shown() || !text.shown()) return;
    g().play("button_click");
    if (cutscenes_count >= kLastStory) {
        // The last text stays while the whole screen fades away.
        text.mode = Fade::kRest;
        screen.mode = Fade::kOut;
    } else {
        text.mode = Fade::kOut;
    }
}

void ultimate_cutscene::on_destroy() {
    GameState& st = g().st;
    // With progress on entry 77 the selection steps back to the boss at 76, as start_up does.
    if (st.current_mission == kLastStory) st.selected_mission = kLastStory - 1;
}

void ultimate_cutscene::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double level = std::clamp(screen.level, 0.0, 1.0);
    do_colors(game);
    cover_canvas(game, level);
    const std::string& story = game.st.mission_name[clamp_mission(cutscenes_count)];
    // The lower level wins, so the last text, resting at full, still fades with the screen.
    white_centred(game, Font::usual_font, std::min(level, std::clamp(text.level, 0.0, 1.0)));
    // The y below is the block's top edge: a text 360 high starts at 460.
    d.set_valign(VAlign::top);
    const double h = game.metrics().text_height(Font::usual_font, story, kLineSep, kWrap);
    text_ext_within(game, game.st.view_width / 2, (1280 - h) / 2, story, kLineSep, kWrap,
                    game.st.view_width - 2 * kStoryMargin);
    d.set_alpha(1);
}

} // namespace vel
