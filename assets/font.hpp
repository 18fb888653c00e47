#pragma once
// The game's fonts by their names. Which file and size each one is lives in the font table
// (assets.hpp, fonts.cpp).

namespace vel {

enum class Font { usual_font, title_font, small_font, smallest_font, smallestest_font, mission_font, instructions_font, count };
const char* font_name(Font f);

} // namespace vel
