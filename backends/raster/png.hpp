#pragma once
// PNG files in memory, from what a renderer drew: the share's snapshot is written by the game
// through the save file's own atomic writer, so the picture is encoded here, not saved.
#include <vector>
#include "platform/platform.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace vel {

// The rectangle `r` of `surface` as a PNG file's bytes. False, with `out` empty, when `r` is
// empty or lies outside the surface, or the encoding fails.
bool encode_png(SDL_Surface* surface, const PixelRect& r, std::vector<unsigned char>& out);

// Draws `frame` onto a fresh target of `out_w` x `out_h` pixels as the display shows it (the
// port stretched onto the whole target), and encodes the display pixels of the canvas
// rectangle `r` (see canvas_to_display). The renderer's own target is left as it was.
bool capture_frame_png(SDL_Renderer* renderer, class Rasterizer& raster, const DisplayList& frame, int out_w,
                       int out_h, const CanvasRect& r, std::vector<unsigned char>& out);

} // namespace vel
