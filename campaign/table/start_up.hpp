#pragma once
namespace vel {
class Game;
// The start-up screen: the canvas, classic mode switched on in the save file, the campaign
// progress read and made safe, the mission table built, the selection corrected, and on to
// the play screen.
void start_up(Game& g);
}
