#pragma once
namespace vel {
class Game;
// The sound mode as a stored or set value is played: 0 silent, 1 sounds only, and anything
// else (2, or a hand-edited 7) music and sounds.
int sound_mode(double stored);
// Applies the saved sound mode (change 0), or moves it on by one, applies and saves it
// (change 1). Modes: 2 music and sounds, 1 sounds only, 0 silent; 2 -> 0 -> 1 -> 2.
void cope_with_sound(Game& g, int change);
}
