#include "platform/headless/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include "platform/raster/raster.hpp"

namespace vel {

bool write_screenshot(const DisplayList& list, TtfMetrics& metrics, int w, int h, const std::string& path) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return false;
    bool ok = false;
    if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf)) {
        {
            Rasterizer raster(r, metrics);
            DisplayList direct = list;
            direct.app_surface = false;   // the surface itself is the frame
            raster.render(direct);
        }
        SDL_RenderPresent(r);
        ok = IMG_SavePNG(surf, path.c_str()) == 0;
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(surf);
    return ok;
}

} // namespace vel
