// Judging a stop: the marks on the bar, the judgement, the sliding result numbers and the
// gems that fall after a won mission.
#include <cmath>
#include "campaign/missions.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "results/achievements.hpp"
#include "turn/turn_kinds.hpp"

namespace vel {

// Runs the marks in stages: phase 1 grows both lines, phase 2 only waits for timer 1, and phase 3
// turns the flag and lifts the target number.
void aftermath::on_update() {
    const double tolerance = g().st.gap_repulso;
    if (phase == 1) {
        // The step is cut to what remains, so the line lands exactly on the tolerance: for 10 it
        // goes 4, 8, 10.
        if (tolerance_line < tolerance) tolerance_line += std::min(4.0, tolerance - tolerance_line);
        if (stop_line < 40) stop_line += std::min(4.0, 40 - stop_line);
        if (tolerance_line >= tolerance && stop_line >= 40) {
            // Leaving phase 1 at once keeps timer 1 from being set again on the next update.
            phase = 2;
            set_timer(1, 20);
        }
    } else if (phase == 3) {
        // The flag takes 6 updates from 270 to 360 and the number 10 updates to rise by 30, both
        // inside the 20 frames of timer 2.
        flag_angle = std::min(360.0, flag_angle + 15);
        if (auto* number = g().find<percent_painter>(); number && number->rise < 30) number->rise += 3;
    }
}

void aftermath::on_timer(int n) {
    if (n == 1) {
        phase = 3;
        set_timer(2, 20);
    } else if (n == 2) {
        // The fading number creates after_painter in its own on_destroy; creating one here as well
        // would judge the stop twice.
        if (auto* number = g().find<percent_painter>()) number->fade.fade_out();
        else g().create<after_painter>(0, 0);
    }
}

void aftermath::on_draw() {
    Game& game = g();
    const GameState& st = game.st;
    Draw& d = game.draw;
    // Canvas units per one per cent of the track, which starts 10 in from each bar end: a width of
    // 420 gives 4.
    const double u = (st.bar_width - 20) * 0.01;
    const double B = u * st.percentage, G = u * st.guess_percentage, C = u * tolerance_line;
    const double a = st.bar_start + 10, b = st.bar_start + st.bar_width - 10;
    d.set_color({255, 255, 255});
    d.set_alpha(1);
    d.rect(std::max(a + B - 2, a), 672, std::min(a + B + 2, b), 672 + stop_line);
    // Spans the tolerance on both sides of the stop, clipped to the track: a stop at 95 with
    // tolerance 10 runs from 85 to 100.
    d.rect(std::max(a + B - C, a), 672, std::min(a + B + C, b), 676);
    if (phase >= 2 || tolerance_line > 40) {
        d.set_font(Font::small_font);
        d.set_valign(VAlign::middle);
        const double y = 720 + d.text_height("H") * 0.5;
        // At 100 the text ends 7 past the mark, still inside the bar's end, which lies 10 past it.
        if (st.percentage >= 100) {
            d.set_halign(HAlign::right);
            d.text(a + B + 7, y, whole(st.percentage));
        } else {
            d.set_halign(HAlign::center);
            d.text(a + B, y, whole(st.percentage));
        }
    }
    if (phase == 3) d.sprite(assets::sprite3, 0, a + G, 633, 1, 1, flag_angle, 1);
}

// Judges the turn once, on creation, and changes the shared state in order: outcome and currency,
// energy, score, records, win, sound. Later steps read st.situation and the new score, so the
// order matters.
void after_painter::on_create() {
    Game& game = g();
    GameState& st = game.st;
    const bool mission = st.mission_toggled == 1;
    const std::string& type = st.mission_type[clamp_mission(st.selected_mission)];
    // A local copy of gap_repulso, so lowering st.gap below can't alter the verdict.
    const double tolerance = st.gap_repulso;
    set_timer(0, 20);
    miss = std::abs(st.guess_percentage - st.percentage);
    dtarget = 0;
    victorious = 0;
    if (miss >= 2 && miss <= tolerance) {
        st.situation = 1;
        wording = miss == 2 ? "ALMOST!" : miss == 3 ? "QUITE CLOSE!" : "MISSED BY " + whole(miss);
    }
    // A miss of 1 must still be within tolerance, or it ends the run; a miss of 0 needs no such
    // test.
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
        set_field(game.find_kind("instant_restart_button"), "animation_mode", 2);
    }
    // The miss is paid for in energy, down to 0 at the lowest: 10 less a miss of 7 leaves 3.
    st.gap = std::max(0.0, st.gap - miss);
    if (st.situation != 4) {
        if (!mission) {
            st.current_score += st.situation;
        } else if (type == "score") {
            // Stops at 0 while dtarget keeps the full amount: with 2 left, a 3-pointer leaves 0
            // and shows -3.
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
    // In a mission the score counts down, so nothing left means a win.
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
        // Situation 4 is a code for game over, not 4 points, so 0 is passed.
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
                // Leaves time for the gems: the highest, from -1100, is gone after 53 updates.
                set_timer(9, 120);
                const int gems = static_cast<int>(st.situation);
                // Spreads the gems evenly and starts each 500 higher, so they land in turn: 3 gems
                // on a width of 800 fall at 200, 400 and 600.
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

double score_display_distance(Game& g) {
    Draw& d = g.draw;
    // Kept so that measuring in small_font leaves the caller's font as it was.
    const Font old = d.font();
    d.set_font(Font::small_font);
    const double w = std::max(d.text_width(whole(g.st.current_score)), d.text_width(whole(g.st.gap)));
    d.set_font(old);
    return 54 + w;
}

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
    d.set_color(game.st.bar_type == 1 ? Color{0, 0, 0} : Color{255, 255, 255});
    d.set_alpha(fade.level);
    d.set_font(Font::small_font);
    d.set_halign(HAlign::right);
    d.set_valign(VAlign::middle);
    d.text(x2, 63, std::string("-").append(whole(miss)));
    d.text(x1, 25, game.st.mission_toggled == 1 ? std::string("-").append(whole(dtarget)) : std::string("+").append(whole(points)));
    d.set_alpha(1);
}

void falling_gem::on_update() {
    speed += 1.7;
    y += speed;
    // From -100 a gem passes 1200 on update 39 and is removed on update 40; sounded holds the
    // sound to once.
    if (y > 1200 && sounded == 0) {
        sounded = 1;
        g().play("two_pointer_sound");
    }
    if (y > 1290) destroy();
}

void falling_gem::on_draw() { g().draw.sprite(assets::falling_gem_sprite, 0, x, y); }

} // namespace vel
