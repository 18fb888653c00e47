#pragma once
// Numbers read from outside text: a script's words and the command line. One reader for all
// of them, so that no count, index or size is ever taken from a number it cannot hold.
#include <optional>
#include <string>
#include <string_view>
#include "engine/fields.hpp"

namespace vel {

// Counts of frames, and indexes: anything an int holds from 0 up.
inline constexpr NumberRange kCount{0, INT_MAX, true};
// The largest whole numbers a double holds exactly: seeds, frame limits.
inline constexpr double kExactWhole = 9007199254740992.0;   // 2^53
inline constexpr NumberRange kSeed{-kExactWhole, kExactWhole, true};
// Canvas coordinates: far past the edges of any screen, and still small.
inline constexpr NumberRange kCoordinate{-1e6, 1e6, false};
// A jump of the clock, in minutes: some 190 years either way.
inline constexpr NumberRange kMinutes{-1e8, 1e8, false};
// A side of the display, in pixels: as large as screens come (an 8K screen is 7680 wide).
inline constexpr NumberRange kDisplaySide{1, 8192, true};

// The number `text` stands for, written as the save file writes numbers (decimal, an
// optional exponent), if it is one and lies within `range`.
std::optional<double> read_number(std::string_view text, const NumberRange& range);

// "720x1280": digits, x, digits and nothing else, each side within kDisplaySide.
bool display_size(std::string_view text, int& w, int& h);

// The range in words: "a whole number from 0 to 2147483647", "a number from -1e+06 to 1e+06".
std::string describe(const NumberRange& range);

} // namespace vel
