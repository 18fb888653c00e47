/*
 * Settles a turn once the bar has stopped and leads on to what follows. Creation takes the verdict
 * from judge_stop and applies it to the shared GameState and the save; the timers then only pace
 * the display. Timer 0 brings the results and starts timer 1, which either offers the next start
 * button or, when the run has ended, sets timer 9 to create the restarter. A won mission also runs
 * timer 4, which turns the drawn text into the victory line.
 */
#include "turn/after_painter.hpp"

#include <algorithm>
#include <cmath>
#include "core/instant_restart_button.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "results/achievements.hpp"
#include "turn/falling_gem.hpp"
#include "turn/judge.hpp"
#include "turn/restarter.hpp"
#include "turn/results_shower.hpp"
#include "turn/start_button.hpp"

namespace vel {

void after_painter::on_create() {
    Game& game = g();
    GameState& st = game.st;
    const bool mission = st.mission_toggled == 1;
    set_timer(0, 20);
    miss = std::abs(st.guess_percentage - st.percentage);
    victorious = 0;
    // The miss is judged against gap_repulso, while gap, lowered further down, is a separate
    // field. A guess of 60 stopped at 57 is a miss of 3: within the tolerance it gives situation 1
    // and "QUITE CLOSE!".
    const Judgement j = judge_stop({miss, st.gap_repulso, mission, st.mission_type[clamp_mission(st.selected_mission)],
                                    st.current_score, st.guess_percentage > st.percentage});
    st.situation = j.situation;
    st.current_score = j.score;
    dtarget = j.dtarget;
    wording = j.wording;
    if (j.gems > 0) {
        st.hard_currency = std::min(kMaxGems, st.hard_currency + j.gems);   // as many as a save holds
        if (j.special) st.specials += 1;
        game.save().write("score_section", "hard_currency", st.hard_currency);
    }
    if (j.situation == 4 || (mission && st.current_score <= 0)) {
        // Nobody leaves while the run is ending, lost or won: a won mission is counted on the
        // results screen, and the icon would throw the win away on its way to the map.
        if (auto* corner = game.find<instant_restart_button>()) {
            corner->active = 3;
            corner->fade.fade_out();
        }
    }
    st.gap = std::max(0.0, st.gap - miss);
    if (!mission && st.current_score > st.best_score) {
        st.best_score = game.save().read("score_section", "best_score", 0);
        st.best_score_is = 1;
    }
    // A mission's score counts down, so zero means won. Timer 4 at 40 comes before timer 1, which
    // is due at 20 + 40 = 60.
    if (mission && st.current_score <= 0) {
        won = 1;
        set_timer(4, 40);
    }
    if (!mission && st.max_specials < st.specials) {
        st.max_specials = st.specials;
        game.save().write("score_section", "max_specials", st.max_specials);
        do_achievements(game);
    }
    game.play(j.sound);
}

void after_painter::on_timer(int n) {
    Game& game = g();
    GameState& st = game.st;
    const bool goes_on = st.situation != 4 && won == 0;
    switch (n) {
    case 0:
        game.create<results_shower>(0, 0, st.situation == 4 ? 0 : st.situation, miss, dtarget);
        set_timer(1, goes_on ? 10 : 40);
        break;
    case 1:
        if (goes_on) {
            game.create<start_button>(0, 0);
        } else if (won == 1) {
            if (st.situation < 2) {
                set_timer(9, 70);
            } else {
                // A longer wait than the 70 above, as gems still have to fall. Situation 2 makes
                // two, at one and two thirds of the width, starting at heights -100 and -600, so
                // they arrive one after another.
                set_timer(9, 120);
                const int gems = static_cast<int>(st.situation);
                for (int i = 0; i < gems; ++i)
                    game.create<falling_gem>(st.view_width / (st.situation + 1) * (i + 1), -500.0 * i - 100);
            }
        } else {
            set_timer(9, 30);
        }
        break;
    case 4:
        game.play("victory_fulfilled");
        victorious = 1;
        break;
    case 9:
        game.create<restarter>(0, 0);
        break;
    default:
        break;
    }
}

// The wording matters only for situation 1; the other verdicts have fixed texts. Alpha goes back
// to 1 so the fade does not reach later drawing.
void after_painter::on_draw() {
    Game& game = g();
    const std::string text = victorious == 1 ? "VICTORY!" : judgement_text(static_cast<int>(game.st.situation), wording);
    white_centred(game, Font::usual_font, fade.level);
    game.draw.text(game.st.view_width * 0.5, kJudgementLineY, text);
    game.draw.set_alpha(1);
}

} // namespace vel
