#pragma once
// What the game draws in one frame, in canvas units, in drawing order. Both backends
// rasterise the same list with the same code (backends/raster), so the window and a
// headless screenshot show the same picture.
#include <cstdint>
#include <string>
#include <vector>
#include "assets/font.hpp"

namespace vel {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

struct DrawCmd {
    enum class Type { Rect, Text, Sprite } type = Type::Rect;
    Color color;
    double alpha = 1;
    // Rect: the two corners. Text and sprite: the anchor point in (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Text
    Font font = Font::usual_font;
    std::string text;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    double sep = -1;      // line distance, -1 = the font's own
    double wrap = -1;     // wrap width, -1 = no wrapping
    double xscale = 1, yscale = 1, angle = 0;
    // Sprite
    int sheet = 0;
    int frame = 0;
    bool additive = false; // additive blending (particles)
    bool part = false;    // draw only the part (left, top, w, h) of the frame, in frame units
    double part_left = 0, part_top = 0, part_w = 0, part_h = 0;
};

// The mapping of the canvas onto the display: the region (0, 0, region_w, region_h) of
// the canvas is stretched onto the port (0, 0, port_w, port_h) of the display.
struct View {
    double region_w = 720, region_h = 1280;
    int port_w = 720, port_h = 1280;
};

struct DisplayList {
    std::vector<DrawCmd> cmds;
    View view;
    bool app_surface = true;   // the intermediate full-screen surface
    void clear() { cmds.clear(); }
};

} // namespace vel
