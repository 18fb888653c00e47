// The chain of counters on the results screen. Classic mode: score chalice, score number
// (counting up), best-score chalice, best-score number. Mission mode: target chalice,
// target number, the achieved chalice, the achieved number (counting up and filling the
// chalice). Each element creates the next.
#include "campaign/missions.hpp"
#include "engine/game.hpp"
#include "results/results_kinds.hpp"
#include "turn/turn_kinds.hpp"

namespace vel {

namespace {

constexpr double kChaliceY = 300;
constexpr double kNumberY = 370;
constexpr double kChaliceSize = 105;
constexpr double kFillKeptRows = 4;   // the chalice's foot always shows the empty picture

// A target in the steps the counters count: hits for a boss entry.
double target_in_steps(const GameState& st) {
    const int sel = clamp_mission(st.selected_mission);
    const double target = st.mission_target[sel];
    return st.mission_boss[sel] == 1 ? target / st.mission_bdecreased[sel] : target;
}

void draw_number(Game& g, double x, double y, double alpha, double value) {
    Draw& d = g.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(alpha);
    d.set_font(Font::usual_font);
    d.set_halign(HAlign::center);
    d.set_valign(VAlign::middle);
    d.text(x, y, whole(value));
    d.set_alpha(1);
}

} // namespace

void score_counter_title::on_create() {
    const GameState& st = g().st;
    parts_to_fill = st.mission_toggled == 1 ? target_in_steps(st) : 0;
}

void score_counter_title::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) g().create<score_counter>(0, 0);
}

void score_counter_title::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double cx = game.st.view_width * 0.25;
    const double a = std::min(1.0, fade.level);
    if (game.st.mission_toggled != 1) {
        d.sprite(assets::bigger_chalice, 0, cx, kChaliceY, 1, 1, 0, a);
        return;
    }
    d.sprite(assets::bigger_chalice, 7, cx, kChaliceY, 1, 1, 0, a);
    if (sprite_parts > 0 && parts_to_fill > 0) {
        // The filling rises from the bottom in proportion to the counted part; the bottom
        // rows stay the empty picture.
        const double rows = std::min(kChaliceSize, kChaliceSize * sprite_parts / parts_to_fill);
        const double top = kChaliceSize - rows;
        const double height = rows - kFillKeptRows;
        const double half = kChaliceSize / 2;
        if (height > 0)
            d.sprite_part(assets::bigger_chalice, 5, 0, top, kChaliceSize, height, cx - half,
                          kChaliceY - half + top, 1, 1, a);
    }
}

void score_counter::on_create() {
    const GameState& st = g().st;
    count_to_do = 0;
    if (st.mission_toggled == 1) {
        const int sel = clamp_mission(st.selected_mission);
        const double target = st.mission_target[sel];
        count_to_do = std::min(target, target - st.current_score);
        if (st.mission_boss[sel] == 1) count_to_do /= st.mission_bdecreased[sel];
    }
}

void score_counter::on_update() {
    if (fade.mode != Fade::kIn) return;
    const bool shown = fade.rise();
    if (reducing < 50) reducing += std::min(5.0, 50 - reducing);
    if (shown && reducing == 50) {
        fade.mode = kCounting;
        set_timer(0, static_cast<int>(score_count_pause));
    }
}

void score_counter::on_timer(int n) {
    if (n != 0) return;
    Game& game = g();
    const GameState& st = game.st;
    const int pause = static_cast<int>(score_count_pause);
    if (st.mission_toggled == 1) {
        if (score_count < count_to_do) {
            score_count += 1;
            if (auto* title = game.find<score_counter_title>()) title->sprite_parts += 1;
            game.play("score_coin");
            set_timer(0, pause);
        }
        return;
    }
    if (st.current_score > score_count) {
        game.play("score_coin");
        score_count += 1;
        set_timer(0, pause);
    }
    // The best-score chalice comes once, on the tick that reached the score.
    if (!best_chalice_made_ && score_count >= st.current_score) {
        best_chalice_made_ = true;
        game.create<high_counter_title>(0, 0);
    }
}

void score_counter::on_draw() {
    draw_number(g(), g().st.view_width * 0.25, kNumberY + reducing, fade.level, score_count);
}

void high_counter_title::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) g().create<high_counter>(0, 0);
}

void high_counter_title::on_draw() {
    const int frame = g().st.mission_toggled == 1 ? 5 : 4;
    g().draw.sprite(assets::bigger_chalice, frame, g().st.view_width * 0.75, kChaliceY, 1, 1, 0,
                    std::min(1.0, fade.level));
}

void high_counter::on_create() {
    const GameState& st = g().st;
    mission_target = st.mission_toggled == 1 ? target_in_steps(st) : 0;
}

void high_counter::on_update() {
    if (fade.mode != Fade::kIn) return;
    const bool shown = fade.rise();
    if (reducing < 50) reducing += std::min(5.0, 50 - reducing);
    if (shown && reducing == 50) {
        fade.mode = kCounted;
        if (g().st.mission_toggled == 1) g().create<score_counter_title>(0, 0);
    }
}

void high_counter::on_draw() {
    const GameState& st = g().st;
    draw_number(g(), st.view_width * 0.75, kNumberY + reducing, fade.level,
                st.mission_toggled == 1 ? mission_target : st.best_score);
}

} // namespace vel
