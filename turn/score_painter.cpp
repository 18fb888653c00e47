/*
 * Runs the opening step of a turn, from the title's end to the target number or the boss. Creation
 * decides whether the briefing is visible; the fade's arrival then starts timer 3, the timer
 * starts the fade-out, and destruction creates the next element. A hidden briefing takes the same
 * path, only faster and without drawing, so the hand-over does not depend on it being seen.
 */
#include "turn/score_painter.hpp"

#include "core/kind_names.hpp"
#include "campaign/table/briefing.hpp"
#include "core/covers.hpp"
#include "core/instant_restart_button.hpp"
#include "core/text.hpp"
#include "engine/save_file.hpp"
#include "turn/percent_painter.hpp"

namespace vel {

void score_painter::fields(FieldVisitor& v) {
    parent_painter::fields(v);
    v.field("not_shown", not_shown);
    v.field("target_score", target_score);
    v.field("target_power", target_power);
    life_pulse.fields(v);
    v.field("animation_var1_cycles", animation_var1_cycles);
    v.field("spritegap", spritegap);
    v.field("maxlives", maxlives);
    v.field("nowlives", nowlives);
}

void score_painter::on_create() {
    GameState& st = g().st;
    nowlives = st.current_lives;
    if (st.mission_toggled == 1) {
        const int sel = clamp_mission(st.selected_mission);
        target_score = st.mission_target[sel];
        target_power = st.mission_power[sel];
        // A mission briefing shows only while score and energy both stand at their starting values
        // and first_turn is still set. With a target of 200, a score of 193 hides it.
        not_shown = (st.current_score != target_score || st.gap != target_power || st.first_turn == 0) ? 1 : 0;
        life_pulse.mode = 1;
    } else {
        target_score = 0;
        // Classic mode goes by the score alone; first_turn plays no part.
        not_shown = st.current_score != 0 ? 1 : 0;
    }
}

void score_painter::on_update() {
    GameState& st = g().st;
    const bool mission = st.mission_toggled == 1;
    // A briefing that is not shown passes in two frames; a shown mission briefing leaves slowly.
    const double step = 0.14 + 0.5 * not_shown;
    fade.steps.in = step;
    // At 0.05 a full fade takes about 20 frames, against about 8 at 0.14.
    fade.steps.out = (mission && not_shown == 0) ? 0.05 : step;
    const Fade::Event e = fade.frame(*this);
    if (e == Fade::Event::removed) return;
    if (e == Fade::Event::arrived) {
        if (not_shown == 0) {
            // A shown briefing holds for 90 frames in a mission, 60 in the classic tutorial and 20
            // otherwise.
            const double delay = mission ? 70 : (st.tutorial == 1 ? 40 : 0);
            set_timer(3, static_cast<int>(20 + delay));
        } else {
            set_timer(3, 1);
        }
    }
    // The life just spent blinks four times while the briefing shows: up, down, up again.
    if (fade.mode != Fade::kOut) {
        if (life_pulse.mode == 1) {
            if (life_pulse.rise()) life_pulse.mode = 2;
        } else if (life_pulse.mode == 2 && life_pulse.fall()) {
            life_pulse.level = 0;
            animation_var1_cycles += 1;
            // Cycles 1 to 3 start another rise; the fourth sets mode 0, which leaves the level at
            // 0.
            life_pulse.mode = animation_var1_cycles < 4 ? 1 : 0;
        }
    }
}

void score_painter::on_timer(int n) {
    if (n != 3) return;
    fade.fade_out();
    if (g().st.tutorial == 1) {
        // The eased first turn happens once per installation.
        g().st.tutorial = 0;
        g().save().write("score_section", "tutorial", 0);
    }
}

void score_painter::on_press_anywhere() {
    // A tap hurries the briefing along, unless it was meant for the corner icon.
    const instant_restart_button* corner = g().find<instant_restart_button>();
    if (!corner || !corner->hit(g().pointer_x(), g().pointer_y())) hurry();
}

void score_painter::hurry() {
    // The timer must be above 14, so a hidden briefing, whose timer is 1, is never hurried, and a
    // second tap finds at most 10 left and makes no second click.
    if (fade.shown() && !leaving_screen(g()) && timer(3) > 14) {
        g().play("button_click");
        set_timer(3, 10);
    }
}

void score_painter::on_draw() {
    if (not_shown != 0) return;
    Game& game = g();
    white_centred(game, Font::usual_font, fade.level);
    if (game.st.mission_toggled == 1) {
        BriefingValues b;
        b.target_score = target_score;
        b.nowlives = nowlives;
        b.maxlives = maxlives;
        b.spritegap = spritegap;
        b.animation_var = fade.level;
        b.animation_var1 = life_pulse.level;
        draw_briefing(game, b);
    } else {
        game.draw.text(game.st.view_width * 0.5, kTextLineY, "STOP IF % HITS...");
    }
    game.draw.set_alpha(1);
}

void score_painter::on_destroy() {
    GameState& st = g().st;
    const int sel = clamp_mission(st.selected_mission);
    if (st.mission_toggled == 1 && st.mission_boss[sel] == 1) {
        // A boss entry: the boss takes the place of the target number.
        g().create_upper(kinds::boss, 0, 0);
    } else {
        g().create<percent_painter>(0, 0);
    }
    // Cleared for both modes, so a later mission turn stays without a briefing even if score and
    // energy are unchanged.
    st.first_turn = 0;
}

} // namespace vel
