#include "campaign/mission_button.hpp"

#include <algorithm>
#include "campaign/cutscene.hpp"
#include "campaign/help_cutscene.hpp"
#include "campaign/missionboss_shower.hpp"
#include "campaign/table/missions.hpp"
#include "campaign/ultimate_cutscene.hpp"
#include "core/covers.hpp"
#include "core/text.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
// While no lives are left, the wait and the price are read again this often.
constexpr int kClockFrames = 150;
constexpr int kBlinkFrames = 10;
}

void mission_button::fields(FieldVisitor& v) {
    ButtonBase::fields(v);
    v.field("blinking", blinking);
    clock.fields(v);
}

void mission_button::place() {
    x = column_x(g(), w);
    y = column_y_without_increment(h);
}

void mission_button::read_clock() {
    compare_time_data(g(), clock);
    if (g().st.current_lives == 0) set_timer(0, kClockFrames);
}

void mission_button::on_create() {
    w = sheet_w(assets::button_sprite);
    h = sheet_h(assets::button_sprite);
    place();
    read_clock();
}

void mission_button::on_update() {
    place();
    fade.frame(*this);   // it fades in and stays
}

void mission_button::on_timer(int n) {
    if (n == 0) {
        if (g().st.current_lives == 0) read_clock();
    } else if (n == 1) {
        // The refused refill: the icons blink, and the wait for lives opens 30 frames on.
        if (blinking == 3) g().create<help_cutscene>(0, 0);
        if (blinking < 8) {
            blinking += 1;
            set_timer(1, kBlinkFrames);
        } else {
            blinking = 0;
        }
    }
}

bool mission_button::shown_for_press() const {
    return fade.shown() && g().st.mission_allowance == 1 && !g().exists<cutscene>();
}

bool mission_button::shown_for_release() const {
    // As for a press, and not while the ending or the wait for lives stands over the map.
    return shown_for_press() && !g().exists<ultimate_cutscene>() && !g().exists<help_cutscene>();
}

void mission_button::action() {
    Game& game = g();
    GameState& st = game.st;
    const int sel = clamp_mission(st.selected_mission);
    if (is_story_entry(sel)) {
        if (sel < kMissionCount - 1) game.create<cutscene>(0, 0);
        else game.create<ultimate_cutscene>(0, 0);
        return;
    }
    if (st.current_lives <= 0) {
        refill();
        return;
    }
    game.play("button_click");
    st.mission_toggled = 1;
    game.save().write("score_section", "mission_toggled", 1);
    // A boss is met through its intro, which leads to the play screen itself.
    if (st.mission_boss[sel] == 1) game.create<cutscene>(0, 0);
    else game.create<extra_exitter>(0, 0);
}

void mission_button::refill() {
    Game& game = g();
    GameState& st = game.st;
    if (st.hard_currency < clock.gem_span) {
        game.play("short_denial");
        blinking = 1;
        set_timer(1, kBlinkFrames);
        return;
    }
    // Seven lives for the price, in one write, applied only once it is in the file.
    const double price = clock.gem_span;
    auto s = game.save().open();
    s.write("score_section", "current_lives", kMaxLives);
    s.write("score_section", "hard_currency", st.hard_currency - price);
    if (!s.close()) {
        game.play("short_denial");
        game.refused_by_save();   // not a lack of gems
        return;
    }
    st.current_lives = kMaxLives;
    st.hard_currency -= price;
    game.play("bulls_eye");
    game.create<missionboss_shower>(0, 0)->gem_span = price;
}

std::string mission_button::current_caption() const {
    const GameState& st = g().st;
    if (is_story_entry(clamp_mission(st.selected_mission))) return "TELL";
    if (st.current_lives > 0) return "PLAY";
    return whole(clock.hour_span) + ":" + clock.minute_span_string + " OR " + whole(clock.gem_span);
}

void mission_button::on_draw() {
    Game& game = g();
    if (game.st.mission_allowance != 1) return;
    Draw& d = game.draw;
    const double p = pressed_offset();
    const std::string caption = current_caption();
    // The frame is always fully opaque; the caption fades in.
    draw_button_frame(game, x, y, w, h, p, 1, {255, 255, 255});
    if (caption == "TELL" || caption == "PLAY") {
        white_centred(game, Font::usual_font, fade.level);
        d.text(x + w * 0.5, y + h * 0.5 + p + 4, caption);
        d.set_alpha(1);
        return;
    }
    // The wait and the price, between a watch and a gem, the three centred together.
    d.set_font(Font::small_font);
    const double tw = d.text_width(caption);
    const double ww = sheet_w(assets::watch_sprite);
    const double gw = sheet_w(assets::chalice_sprite), gh = sheet_h(assets::chalice_sprite);
    const double gap = 10;
    const double left = x + (w - ww - gap - tw - gap - gw) * 0.5;
    const double mid = y + h * 0.5 + p;
    const double alpha = std::min(1.0, fade.level);
    white_centred(game, Font::small_font, alpha);
    d.set_halign(HAlign::left);
    d.text(left + ww + gap, mid + 3, caption);
    if (static_cast<long>(blinking) % 2 == 0) {
        d.sprite(assets::watch_sprite, 0, left + ww * 0.5, mid, 1, 1, 0, alpha);
        d.sprite(assets::chalice_sprite, 5, left + ww + gap + tw + gap, mid - gh * 0.5, 1, 1, 0, alpha);
    }
    d.set_alpha(1);
}

} // namespace vel
