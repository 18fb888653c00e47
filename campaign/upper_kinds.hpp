#pragma once
namespace vel {
class Game;
// Registers the campaign's kinds that the play screen brings on by name (the STORY button on
// the title screen, the boss of a boss entry) in the game's table of upper kinds.
void install_campaign_kinds(Game& g);
}
