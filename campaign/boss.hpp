#pragma once
namespace vel {
class Game;
// Brings on the boss of the selected boss entry in place of the target number.
void spawn_boss(Game& g);
}
