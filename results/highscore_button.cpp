/*
 * Plays the click, then leaves posting and showing to `open_leaderboards`.
 */
#include "results/highscore_button.hpp"

#include "engine/game.hpp"
#include "results/achievements.hpp"

namespace vel {

void highscore_button::action() {
    g().play("button_click");
    open_leaderboards(g());
}

} // namespace vel
