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

} // namespace vel
