#include "results/restart_button.hpp"

#include "core/exiter_to_campaign.hpp"
#include "results/new_game.hpp"
#include "results/results_controller.hpp"
#include "results/share_button.hpp"

namespace vel {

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

void restart_button::action() {
    Game& game = g();
    const GameState& st = game.st;
    game.play("button_click");
    active = 3;
    fade.fade_out();
    for (auto* b : game.all<icon_button>()) b->fade.fade_out();   // the screen's three icon buttons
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

} // namespace vel
