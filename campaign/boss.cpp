#include "campaign/boss.hpp"

#include "engine/game.hpp"

namespace vel {

// Boss fights are not in the game yet: a boss entry's briefing ends on an empty play
// screen, which the corner icon leaves. The fight itself replaces this.
void spawn_boss(Game&) {}

} // namespace vel
