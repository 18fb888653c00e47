#pragma once
// One frame's drawing as the renderer is given it, in display pixels, and the pass that draws
// the same picture with less blending:
//  - a translucent fill that lies over nothing but one flat colour (the clear, an opaque fill
//    beneath it) is drawn opaque, in the colour the blend makes of that colour;
//  - a translucent cover over the whole frame is folded into the drawing beneath it: the clear
//    in the colour the cover makes of it, every opaque fill in the colour the cover makes of
//    its own, and only where something beneath is not flat (a text, a sprite, a translucent
//    fill over either) is that part drawn as before and the cover blended over it alone.
// Every pixel keeps its value, for any list of calls, given the blend of the renderer the
// frame is drawn with (MixFn); what cannot be folded exactly is left as it was.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>
#include "platform/display_list.hpp"

namespace vel {

// The pixels [x1, x2) x [y1, y2).
struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    bool meets(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool holds(const Box& o) const { return x1 <= o.x1 && y1 <= o.y1 && x2 >= o.x2 && y2 >= o.y2; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
    bool operator==(const Box&) const = default;
};

// The pixels two boxes share (empty where they do not meet), and the box that holds both.
inline Box clipped(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}
inline Box joined(const Box& a, const Box& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

struct DrawCall {
    enum class Kind : std::uint8_t { fill, copy } kind = Kind::fill;
    Box box;                   // a fill's rectangle; for a copy, every pixel it may touch
    Color color;               // a fill's colour
    std::uint8_t alpha = 255;  // a fill's opacity (1 to 255)
    int copy = -1;             // a copy: its number in the caller's own table
    bool covers = false;       // a copy that sets every pixel of its box, whatever lay there
    bool opaque() const { return kind == Kind::fill && alpha == 255; }
};

struct FramePlan {
    Color ground{0, 0, 0};        // the frame's clear
    bool clear = true;            // false: the clear is left to fills of the ground's colour
    std::vector<DrawCall> calls;  // then these, in order
};

// The colour that a fill of `over` at opacity `alpha` makes of a pixel of `under`.
using MixFn = Color (*)(Color under, Color over, std::uint8_t alpha);

// As SDL's software renderer blends a fill into a target of 8 bits a channel: each channel
// over * alpha / 255 + under * (255 - alpha) / 255, each quotient rounded down.
Color software_mix(Color under, Color over, std::uint8_t alpha);

// The one colour every pixel of `box` has just before call `i` of the plan, if it has one: that
// of the last call before it that reaches into the box, when that is an opaque fill over the
// whole box, or the clear's when none does.
std::optional<Color> flat_colour_under(const FramePlan& plan, size_t i, const Box& box);

// Rewrites `plan`, drawn onto a target of w x h pixels whose renderer blends as `mix`, into
// the cheaper calls that give every pixel the same value. Fills are first held to the target.
void fold_plan(FramePlan& plan, int w, int h, MixFn mix);

// Leaves out of the clear and of every opaque fill the pixels that a later opaque call (an
// opaque fill, a copy that covers its box) sets again, where that saves drawing enough of
// them to be worth the further fills it takes (the clear becomes fills of its colour), and
// leaves out a blend or a copy whose every pixel a later opaque call sets again.
void leave_out_what_is_covered(FramePlan& plan, int w, int h);

} // namespace vel
