#pragma once
// The twelve colour schemes (ids 1-5 and 7-13; there is no 6), their stored states and
// the random choice between turns.
#include "platform/display_list.hpp"

namespace vel {

class Game;

// The colour of scheme `id`; false for an id that names no scheme (0, 6, anything else).
bool scheme_color(double id, Color& out);
bool scheme_exists(double id);
int scheme_default_state(int id);   // 1 for 1, 2, 4 and 5; 2 for all others
const char* scheme_key(int id);     // "color_scheme1" ...
// A stored state as the game reads it: only the game's own values count. A free scheme is
// never for sale, so it is off unless stored as on (1); a paid scheme is owned only when
// stored as off or on (0 or 1), and anything else keeps it locked (2).
double scheme_state(int id, double stored);

// The bar style drawn on scheme `scheme`: scheme 13 has no dark track, so style 1 is drawn as
// style 0 on it. What the save file holds stays as it is.
inline double bar_style_on(double scheme, double style) { return scheme == 13 && style == 1 ? 0 : style; }

void do_colors(Game& g);                         // current drawing colour = scheme `pallete`
void pick_new_color(Game& g, double new_color);  // the same for an element's `new_color`
// Picks a switched-on scheme at random, saves it as `last_color` and returns it.
double choose_new_color(Game& g);
// choose_new_color until the choice differs from `pallete` (or only one scheme is on).
double choose_different_color(Game& g);
void do_color_schemes(Game& g);                  // read the twelve states, count `color_number`

} // namespace vel
