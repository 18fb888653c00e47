#include "results/highscore_button.hpp"

#include "engine/game.hpp"

namespace vel {

// The leaderboards come with the game service; until then the button clicks and does
// nothing else.
void highscore_button::action() { g().play("button_click"); }

} // namespace vel
