#pragma once
// Where a frame differs from the one drawn before it onto the same pixels: the boxes that the
// calls of either frame reach where the two lists part (a call gone, one come, one moved or
// changed), matched in order so that a call put in or taken out does not set every call
// after it apart. Every pixel outside those boxes is set by the same calls, in the same
// order, in both frames, and so keeps its value: only the boxes need drawing again, each
// begun with the clear's colour and every call that reaches into it drawn clipped to it.
#include <array>
#include <cstdint>
#include <vector>
#include "backends/raster/fold.hpp"

namespace vel {

// A call of a drawn frame, as far as its pixels go: two calls with the same key and box set
// the same pixels to the same values over the same pixels.
struct DrawnCall {
    Box box;
    std::array<std::int64_t, 10> key{};
    bool operator==(const DrawnCall&) const = default;
};

// The boxes, held to `port`, of the calls of `before` and of `now` that the other list has
// not in the same order.
std::vector<Box> damage_between(const std::vector<DrawnCall>& before, const std::vector<DrawnCall>& now,
                                const Box& port);

// Joins the boxes of `damage` that meet into one, and each box of `whole` (the calls that
// draw other pixels when clipped: a scaled copy) that a box of the damage reaches into into
// that box, until no two boxes meet and every box of `whole` lies within one of them or
// meets none. All held to `port`.
void settle_damage(std::vector<Box>& damage, const std::vector<Box>& whole, const Box& port);

} // namespace vel
