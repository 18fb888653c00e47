/*
 * Builds the title screen and takes it down in two steps. start_button calls title_screen_going on
 * release, which puts up a title_giving_way element, and title_screen_gives_way when it is
 * destroyed, which removes that element and brings in the score display. Creation order matters
 * because the campaign button acts on what already exists.
 */
#include "turn/title_screen.hpp"

#include "core/buttons.hpp"
#include "core/covers.hpp"
#include "core/kind_names.hpp"
#include "engine/game.hpp"
#include "extras/extras_button.hpp"
#include "extras/help_button.hpp"
#include "extras/second_sound_button.hpp"
#include "shop/bartype_button.hpp"
#include "shop/shop_button.hpp"
#include "turn/background_controller.hpp"
#include "turn/score_controller.hpp"
#include "turn/start_button.hpp"
#include "turn/titles_painter.hpp"

namespace vel {

void create_title_elements(Game& g) {
    g.create<score_controller>(0, 0);
    g.create<titles_painter>(0, 0);
    g.create<start_button>(0, 0);
    g.create<second_sound_button>(0, 0);
    // Exactly one of the two is made: extras once tutorialhelp is 0, help until then.
    if (g.st.tutorialhelp == 0) g.create<extras_button>(0, 0);
    else g.create<help_button>(0, 0);
    g.create<shop_button>(0, 0);
    g.create<bartype_button>(0, 0);
    g.create<smoothest_beginner>(0, 0);
    g.create<background_controller>(0, 0);
    // Last, once the first briefing has been seen: the STORY button, which in mission mode
    // spends a life and clears the title elements made before it.
    if (g.st.tutorial == 0) g.create_upper(kinds::campaign_button, 0, 0);
}

void title_screen_going(Game& g) { g.create<title_giving_way>(0, 0); }

void title_screen_gives_way(Game& g) {
    for (auto* m : g.all<title_giving_way>()) m->destroy();
    if (auto* title = g.find<titles_painter>()) title->fade.fade_out();
    for (auto* b : g.all<top_row_button_parent>()) b->on_title_left();
    // Only a display still at level 0 is started, so one already showing keeps its current fade.
    if (auto* score = g.find<score_controller>(); score && score->fade.level == 0) score->fade.mode = Fade::kIn;
}

} // namespace vel
