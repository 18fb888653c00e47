#pragma once
// Texts as every screen writes them: numbers as whole numbers, and white text centred on a
// point at a fade level.
#include <string>
#include "assets/assets.hpp"

namespace vel {

class Game;

// A number written as a whole number: the fraction dropped, never "-0".
std::string whole(double v);
// Sets the drawing up for white text in `f`, centred both ways on its point, at opacity `alpha`.
void white_centred(Game& g, Font f, double alpha);
// Sets the drawing up for a figure that slides in beside a count (a turn's points, a price
// paid): `small_font`, right-aligned on its point and centred vertically, at opacity `alpha`,
// white in bar style 0 and black in style 1.
void sliding_figure_text(Game& g, double alpha);

} // namespace vel
