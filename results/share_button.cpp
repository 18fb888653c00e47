#include "results/share_button.hpp"

#include "core/exiter_to_campaign.hpp"
#include "results/achievements_button.hpp"
#include "results/highscore_button.hpp"
#include "results/results_controller.hpp"

namespace vel {

int share_button::icon_frame() const { return results_mission_lost(g()) ? 22 : 2; }

void share_button::action() {
    Game& game = g();
    game.play("button_click");
    if (!results_mission_lost(game)) {
        // Sharing through the share sheet comes later; until then the click is all.
        return;
    }
    // After a lost mission: back to the campaign map. The main button stays on screen until it
    // changes, but takes no press once the way off has begun.
    active = 2;
    for (auto* b : game.all<highscore_button>()) b->fade.fade_out();
    for (auto* b : game.all<achievements_button>()) b->fade.fade_out();
    for (auto* b : game.all<share_button>()) b->fade.fade_out();
    game.create<exiter_to_campaign>(0, 0);
}

} // namespace vel
