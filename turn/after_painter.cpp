#include "turn/after_painter.hpp"

#include <cmath>
#include "core/text.hpp"
#include "engine/save_file.hpp"
#include "results/achievements.hpp"
#include "core/instant_restart_button.hpp"
#include "turn/falling_gem.hpp"
#include "turn/restarter.hpp"
#include "turn/results_shower.hpp"
#include "turn/start_button.hpp"
#include "engine/game.hpp"

namespace vel {

void after_painter::on_create() {
    Game& game = g();
    GameState& st = game.st;
    const bool mission = st.mission_toggled == 1;
    const std::string& type = st.mission_type[clamp_mission(st.selected_mission)];
    const double tolerance = st.gap_repulso;
    set_timer(0, 20);
    miss = std::abs(st.guess_percentage - st.percentage);
    dtarget = 0;
    victorious = 0;
    if (miss >= 2 && miss <= tolerance) {
        st.situation = 1;
        wording = miss == 2 ? "ALMOST!" : miss == 3 ? "QUITE CLOSE!" : "MISSED BY " + whole(miss);
    }
    if (miss == 1 && miss <= tolerance) {
        if (mission && (type == "2pointers" || type == "specials")) {
            dtarget = 1;
            st.current_score -= 1;
        }
        st.situation = 2;
        st.hard_currency += 2;
        if (!mission) st.specials += 1;
        game.save().write("score_section", "hard_currency", st.hard_currency);
    }
    if (miss == 0) {
        if (mission && (type == "3pointers" || type == "specials")) {
            dtarget = 1;
            st.current_score -= 1;
        }
        st.situation = 3;
        st.hard_currency += 3;
        if (!mission) st.specials += 1;
        game.save().write("score_section", "hard_currency", st.hard_currency);
    }
    if (miss > tolerance) {
        st.situation = 4;
        // Nobody leaves while the run is ending.
        if (auto* corner = game.find<instant_restart_button>()) corner->fade.fade_out();
    }
    st.gap = std::max(0.0, st.gap - miss);
    if (st.situation != 4) {
        if (!mission) {
            st.current_score += st.situation;
        } else if (type == "score") {
            st.current_score = std::max(0.0, st.current_score - st.situation);
            dtarget = st.situation;
        } else if (type == "survive") {
            st.current_score -= 1;
            dtarget = 1;
        }
    }
    if (!mission && st.current_score > st.best_score) {
        st.best_score = game.save().read("score_section", "best_score", 0);
        st.best_score_is = 1;
    }
    if (mission && st.current_score <= 0) {
        won = 1;
        set_timer(4, 40);
    }
    if (!mission && st.max_specials < st.specials) {
        st.max_specials = st.specials;
        game.save().write("score_section", "max_specials", st.max_specials);
        report_specials_achievements(game);
    }
    switch (static_cast<int>(st.situation)) {
    case 4: game.play("game_over"); break;
    case 3: game.play("bulls_eye"); break;
    case 2: game.play("two_pointer_sound"); break;
    default: game.play(st.guess_percentage - st.percentage > 0 ? "success" : "success_minor"); break;
    }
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

void after_painter::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    std::string text;
    if (victorious == 1) text = "VICTORY!";
    else switch (static_cast<int>(game.st.situation)) {
        case 1: text = wording; break;
        case 2: text = "2-POINTER!"; break;
        case 3: text = "3-POINTER!"; break;
        case 4: text = "GAME OVER"; break;
        default: break;
    }
    d.set_color({255, 255, 255});
    d.set_alpha(fade.level);
    d.set_font(Font::usual_font);
    d.set_halign(HAlign::center);
    d.set_valign(VAlign::middle);
    d.text(game.st.view_width * 0.5, kJudgementLineY, text);
    d.set_alpha(1);
}

} // namespace vel
