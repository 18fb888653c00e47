// The ways on from the results screen: the icon buttons, the main button and the fade to
// a new run.
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"
#include "results/icon_buttons.hpp"
#include "results/results_kinds.hpp"
#include "shop/particles.hpp"

namespace vel {

double icon_button::icon_x(const Game& g, int column) {
    const double W = sheet_w(assets::button_sprite), lw = sheet_w(assets::lesser_button_sprite);
    return (g.st.view_width - W) / 2 + column * (lw + 10);
}

double icon_button::icon_y(const Game& g, int row) {
    const double H = sheet_h(assets::button_sprite), lh = sheet_h(assets::lesser_button_sprite);
    const double above = row == 1 ? lh + 10 : 2 * lh + 20;
    return column_y(g, H) - above;
}

void icon_button::place() {
    x = icon_x(g(), static_cast<int>(column));
    y = icon_y(g(), static_cast<int>(row) + 1);
}

void icon_button::on_create() {
    // As wide as the small button picture, as tall as the main one.
    w = sheet_w(assets::lesser_button_sprite);
    h = sheet_h(assets::button_sprite);
    place();
}

void icon_button::on_update() {
    // Follows changes of the column's offset, as the main button does.
    place();
    fade.frame(*this);
}

// The leaderboards and the achievements come with the game service; until then these two
// buttons click and do nothing else.
void highscore_button::action() { g().play("button_click"); }
void achievements_button::action() { g().play("button_click"); }

int share_button::icon_frame() const { return results_mission_lost(g()) ? 22 : 2; }

void share_button::action() {
    Game& game = g();
    game.play("button_click");
    if (!results_mission_lost(game)) {
        // Sharing through the share sheet comes later; until then the click is all.
        return;
    }
    // After a lost mission: back to the campaign map. The main button stays until the
    // screen changes.
    active = 2;
    for (auto* b : game.all<highscore_button>()) b->fade.fade_out();
    for (auto* b : game.all<achievements_button>()) b->fade.fade_out();
    for (auto* b : game.all<share_button>()) b->fade.fade_out();
    game.create<exiter_to_campaign>(0, 0);
}

std::string restart_button::current_caption() const {
    const GameState& st = g().st;
    if (st.mission_toggled != 1) return "RESTART";
    if (st.current_lives <= 0) return "RECHARGE";
    return st.current_score > 0 ? "RESTART" : "FORWARD";
}

void restart_button::on_update() {
    caption = current_caption();
    button_parent::on_update();
    if (!fade.shown()) return;
    auto* rc = g().find<results_controller>();
    if (rc && rc->rating_triggered == 1) {
        rc->rating_triggered = 3;
        show_rating_prompt(g(), *rc);
    }
}

void restart_button::on_create() {
    button_parent::on_create();
    caption = current_caption();
}

void restart_button::on_draw() {
    draw_button_face(g(), x, y, w, h, pressed_offset(), fade.level, current_caption());
}

void restart_button::action() {
    Game& game = g();
    const GameState& st = game.st;
    game.play("button_click");
    active = 3;
    fade.fade_out();
    for (auto* b : game.all<highscore_button>()) b->fade.fade_out();
    for (auto* b : game.all<share_button>()) b->fade.fade_out();
    for (auto* b : game.all<achievements_button>()) b->fade.fade_out();
    // A new classic run, or a new attempt at a lost entry while lives are left; otherwise
    // the campaign map (the next entry, or the refill of lives).
    if (st.mission_toggled != 1 || (st.current_score > 0 && st.current_lives > 0))
        game.create<new_game>(0, 0);
    else
        game.create<exiter_to_campaign>(0, 0);
}

void restart_button::on_back_key() {
    Game& game = g();
    // The key stands for a press and a release on the button, so it needs the button ready
    // to take one: marked pressed while still fading in (or after it has acted), it would
    // stay drawn pressed and let a later stray release act.
    if (results_mission_lost(game)) {
        // After a lost mission the back key goes the share button's way: to the map.
        share_button* share = game.find<share_button>();
        if (share && share->active == 0 && share->shown_for_release()) {
            share->active = 1;
            share->on_release();
        }
        return;
    }
    if (active != 0 || !shown_for_release()) return;
    active = 1;
    on_release();
}

void new_game::on_create() {
    for (auto* b : g().all<parent_micro_button>()) b->active = 3;
}

void new_game::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) {
        destroy_particle_layer(g());
        g().goto_room(RoomId::Main_Room);
    }
}

void new_game::on_draw() {
    do_colors(g());
    g().draw.set_alpha(std::min(1.0, fade.level));
    fill_canvas(g());
    g().draw.set_alpha(1);
}

} // namespace vel
