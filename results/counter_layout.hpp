#pragma once
// What the four counters of the results screen share: where the chalices and the numbers
// stand, and the target counted in the counters' steps. Classic mode: score chalice, score
// number (counting up), best-score chalice, best-score number. Mission mode: target chalice,
// target number, the achieved chalice, the achieved number (counting up and filling the
// chalice). Each counter creates the next.
#include "core/fade.hpp"
#include "engine/state.hpp"

namespace vel {

class Game;

constexpr double kChaliceY = 300;
constexpr double kNumberY = 370;
constexpr double kChaliceSize = 105;
constexpr double kFillKeptRows = 4;   // the chalice's foot always shows the empty picture

// A target in the steps the counters count: hits for a boss entry.
double target_in_steps(const GameState& st);
// A number's arrival: while it fades in, a step of the fade and of the slide up (5 a frame, to
// 50). True on the frame both are done; the counter then moves its fade on to its own mode.
bool number_arrives(Fade& fade, double& reducing);
// A counter's number, white in `usual_font`, centred on (x, y).
void draw_number(Game& g, double x, double y, double alpha, double value);

} // namespace vel
