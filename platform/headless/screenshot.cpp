/*
 * Turns a display list into pixels without a window, by way of a fresh surface, SDL's software
 * renderer and the shared Rasterizer. Both public functions get their surface from rasterise and
 * own it from then on, so each frees it after encoding. One writes the whole picture to a file,
 * the other encodes only the pixels behind a canvas rectangle into memory.
 */
#include "platform/headless/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include "platform/raster/png.hpp"
#include "platform/raster/raster.hpp"

namespace vel {

namespace {
// The list drawn onto a fresh w x h surface; nullptr if that failed.
SDL_Surface* rasterise(const DisplayList& list, TtfMetrics& metrics, int w, int h) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    if (!r) {
        SDL_FreeSurface(surf);
        return nullptr;
    }
    {
        // The inner block ends the Rasterizer before the renderer it draws with is destroyed.
        Rasterizer raster(r, metrics);
        DisplayList direct = list;
        direct.app_surface = false;   // the surface itself is the frame
        raster.render(direct);
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    return surf;
}
} // namespace

bool write_screenshot(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path) {
    SDL_Surface* surf = rasterise(list, metrics, w, h);
    if (!surf) return false;
    const bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}

bool HeadlessCapture::capture_png(const DisplayList& frame, const CanvasRect& r, std::vector<unsigned char>& png) {
    png.clear();
    if (!frame.app_surface) return false;   // the capture of drawn frames is off
    // A port of no size still gives a surface of one pixel.
    const int w = std::max(1, frame.view.port_w), h = std::max(1, frame.view.port_h);
    const PixelRect rect = canvas_to_display(frame.view, {0, 0, w, h}, r);
    SDL_Surface* surf = rasterise(frame, metrics_, w, h);
    const bool ok = surf && encode_png(surf, rect, png);
    if (surf) SDL_FreeSurface(surf);
    return ok;
}

} // namespace vel
