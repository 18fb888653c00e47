#include "results/achievements_button.hpp"

#include "engine/game.hpp"

namespace vel {

// The achievements come with the game service; until then the button clicks and does
// nothing else.
void achievements_button::action() { g().play("button_click"); }

} // namespace vel
