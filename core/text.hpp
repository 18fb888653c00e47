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
// The scale at which `s` in the current font, wrapped at `wrap` (-1: not wrapped), stands
// within `room` units across: 1 where it fits, less on a canvas too narrow for it.
double fit_scale(Game& g, const std::string& s, double wrap, double room);
// `s` drawn as Draw::text_ext draws it, its lines `sep` apart, but narrowed as a whole, its
// lines kept, where it is wider than `room`.
void text_ext_within(Game& g, double x, double y, const std::string& s, double sep, double wrap, double room);
// Sets the drawing up for a figure that slides in beside a count (a turn's points, a price
// paid): `small_font`, right-aligned on its point and centred vertically, at opacity `alpha`,
// white in bar style 0 and black in style 1.
void sliding_figure_text(Game& g, double alpha);

} // namespace vel
