#pragma once
namespace vel {
class Game;
// Gives every screen its start: the start-up sequence, and each screen's controller.
void install_rooms(Game& g);
// The start-up sequence of the first screen.
void start_up(Game& g);
}
