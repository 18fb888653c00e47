/*
 * Turns drawn pixels into PNG bytes held in memory. capture_frame_png draws a display list into a
 * temporary texture, reads the whole of it back into a surface and passes that to encode_png.
 * There the wanted rectangle is copied out, and SDL_image writes it through a stream whose
 * callbacks append to the caller's vector. The stream holds only a pointer to that vector, so the
 * vector must outlive it.
 */
#include "backends/raster/png.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include "backends/raster/raster.hpp"

namespace vel {

namespace {

// An SDL stream that appends what is written to a byte vector.
Sint64 vector_size(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
Sint64 vector_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where am I" is asked of a stream that is written front to back.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return vector_size(rw);
    return SDL_SetError("a PNG in memory is written front to back");
}
size_t vector_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t vector_write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    auto* v = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* b = static_cast<const unsigned char*>(p);
    v->insert(v->end(), b, b + size * n);
    // SDL counts objects here, not bytes: 4 objects of 8 bytes append 32 bytes and return 4.
    return n;
}
int vector_close(SDL_RWops* rw) {
    // Frees the stream alone; the bytes belong to the caller.
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

bool encode_png(SDL_Surface* surface, const PixelRect& r, std::vector<unsigned char>& out) {
    out.clear();
    if (!surface || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > surface->w || r.y + r.h > surface->h)
        return false;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!part) return false;
    SDL_Rect src{r.x, r.y, r.w, r.h};
    // With blending on, translucent pixels would be mixed into the empty copy instead of keeping
    // their own colour and alpha. The surface keeps this mode afterwards.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    bool ok = SDL_BlitSurface(surface, &src, part, nullptr) == 0;
    if (ok) {
        SDL_RWops* rw = SDL_AllocRW();
        if (rw) {
            rw->size = vector_size;
            rw->seek = vector_seek;
            rw->read = vector_read;
            rw->write = vector_write;
            rw->close = vector_close;
            rw->type = SDL_RWOPS_UNKNOWN;
            rw->hidden.unknown.data1 = &out;
        }
        // The 1 makes SDL_image close the stream, which runs vector_close, so it is not freed
        // again here.
        ok = rw && IMG_SavePNG_RW(part, rw, 1) == 0;
    }
    SDL_FreeSurface(part);
    // A failed write may already have appended some bytes.
    if (!ok) out.clear();
    return ok && !out.empty();
}

bool capture_frame_png(SDL_Renderer* renderer, Rasterizer& raster, const DisplayList& frame, int out_w, int out_h,
                       const CanvasRect& r, std::vector<unsigned char>& out) {
    out.clear();
    const PixelRect rect = canvas_to_display(frame.view, {0, 0, out_w, out_h}, r);
    if (rect.w <= 0 || rect.h <= 0) return false;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w, out_h);
    if (!target) return false;
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    // As presenting does: the port's pixels stretched onto the display's.
    SDL_RenderSetScale(renderer, static_cast<float>(out_w) / std::max(1, frame.view.port_w),
                       static_cast<float>(out_h) / std::max(1, frame.view.port_h));
    // Left set, app_surface would make render draw through its intermediate surface and then reset
    // the target to null, so the picture would miss this texture.
    DisplayList direct = frame;
    direct.app_surface = false;   // drawn straight onto the target
    raster.render(direct);
    SDL_RenderSetScale(renderer, 1, 1);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Reads the current target, so it must come before the old one is restored.
    const bool read = surf && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch) == 0;
    SDL_SetRenderTarget(renderer, was);
    SDL_DestroyTexture(target);
    const bool ok = read && encode_png(surf, rect, out);
    if (surf) SDL_FreeSurface(surf);
    return ok;
}

} // namespace vel
