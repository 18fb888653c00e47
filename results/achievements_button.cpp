/*
 * Plays the click, then hands everything else over to `open_achievements`.
 */
#include "results/achievements_button.hpp"

#include "engine/game.hpp"
#include "results/achievements.hpp"

namespace vel {

void achievements_button::action() {
    g().play("button_click");
    open_achievements(g());
}

} // namespace vel
