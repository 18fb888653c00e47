#include "backends/headless/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include "backends/raster/png.hpp"
#include <fstream>
#include <set>
#include <sstream>
#include "assets/assets.hpp"
#include "backends/raster/raster.hpp"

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
        Rasterizer raster(r, metrics, SDL_PIXELFORMAT_ARGB8888);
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
    const int w = std::max(1, frame.view.port_w), h = std::max(1, frame.view.port_h);
    const PixelRect rect = canvas_to_display(frame.view, {0, 0, w, h}, r);
    SDL_Surface* surf = rasterise(frame, metrics_, w, h);
    const bool ok = surf && encode_png(surf, rect, png);
    if (surf) SDL_FreeSurface(surf);
    return ok;
}

bool write_draw_trace(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return false;
    std::ostringstream trace;
    if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf)) {
        // Told no format, the rasteriser folds nothing: the trace holds the frame's calls as
        // a renderer is given them that draws each as it comes (a GPU's), so that the bare
        // program draws the same frame the same way under either.
        Rasterizer raster(r, metrics);
        raster.set_trace(&trace);
        DisplayList direct = list;
        direct.app_surface = false;
        raster.render(direct);
        raster.set_trace(nullptr);
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(surf);
    std::ofstream out(path, std::ios::trunc);
    out << trace.str();
    std::istringstream lines(trace.str());
    std::set<std::pair<int, int>> frames;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        int sheet = 0, frame = 0;
        if (words >> word && word == "sprite" && words >> sheet >> frame) frames.insert({sheet, frame});
    }
    for (const auto& [sheet, frame] : frames)
        std::ofstream(path + ".sprite-" + std::to_string(sheet) + "-" + std::to_string(frame) + ".svg", std::ios::trunc)
            << assets::sprite_svg(sheet, frame);
    return static_cast<bool>(out);
}

} // namespace vel
