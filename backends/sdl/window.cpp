#include "backends/sdl/window.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include "assets/icon/window_icon.hpp"
#include "backends/raster/png.hpp"
#include "backends/raster/raster.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace vel {

void portrait_fit(int avail_w, int avail_h, int& w, int& h) {
    h = std::max(16, avail_h);
    w = h * 9 / 16;
    if (w > avail_w) {
        w = std::max(9, avail_w);
        h = w * 16 / 9;
    }
    // On a desktop the canvas is as many units wide as the window has pixels: a low screen's
    // 9:16 window would cut off the title's top row and the shop's grid.
    w = std::max(w, std::min(kMinWindowWidth, avail_w));
}

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(TtfMetrics& metrics, int w, int h, bool vsync, std::string& err) {
    return open_window(w, h, err) && open_renderer(metrics, vsync, err);
}

bool SdlWindow::open_window(int w, int h, std::string& err) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err = SDL_GetError();
        return false;
    }
    // A tap arrives once: as a finger on touch screens, as the mouse elsewhere.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
        // Leave room for the window's title bar and frame.
        portrait_fit(usable.w, usable.h - (usable.h > 900 ? 40 : 0), w, h);
    }
    Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page's renderer is WebGL's: a canvas made for it is not made again by the renderer.
    window_flags |= SDL_WINDOW_OPENGL;
#endif
    window_ = SDL_CreateWindow("VELMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, window_flags);
    if (!window_) {
        err = SDL_GetError();
        return false;
    }
    set_icon();
    asked_w_ = w;
    asked_h_ = h;
    return true;
}

bool SdlWindow::open_renderer(TtfMetrics& metrics, bool vsync, std::string& err) {
    metrics_ = &metrics;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        err = SDL_GetError();
        return false;
    }
#ifndef __EMSCRIPTEN__
    // Nor may the player drag it narrower than that (a size asked for on the command line
    // stays). Set once the renderer is made, since making it may make the window again.
    SDL_SetWindowMinimumSize(window_, std::min(kMinWindowWidth, asked_w_), std::min(kMinWindowHeight, asked_h_));
#endif
    SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
    raster_ = std::make_unique<Rasterizer>(renderer_, metrics);
    return true;
}

void SdlWindow::set_icon() {
    // The pixels were rasterised from the game's SVG icon by the build; SDL copies them.
    const int n = assets::window_icon_size;
    if (n <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(assets::window_icon_rgba),
                                                           n, n, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlWindow::vsync() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

int SdlWindow::refresh_rate() const {
    SDL_DisplayMode mode;
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlWindow::to_canvas(double wx, double wy, const View& view, double& cx, double& cy) const {
    // Window points to renderer pixels (high-DPI displays), then pixels to canvas units.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const double px = wx * out_w_ / std::max(1, ww), py = wy * out_h_ / std::max(1, wh);
    cx = px * view.region_w / std::max(1, out_w_);
    cy = py * view.region_h / std::max(1, out_h_);
}

bool SdlWindow::poll(std::vector<InputEvent>& out, const View& view) {
    using T = InputEvent::Type;
    // The gamepads from the second look on: their start (SDL reads its table of gamepads) is
    // not waited for before the first frame, and those plugged in arrive as events then.
    // Without gamepad support the keys and the pointer play on.
    if (!pads_started_ && (pad_seen_ ? pad_seen_() : ++polls_ >= 2)) {
        pads_started_ = true;
        gamepads_.open();
    }
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        double cx, cy;
        const size_t first_new = out.size();
        if (gamepads_.handle(e, out)) {
            for (size_t i = first_new; i < out.size(); ++i) out[i].time_ms = e.common.timestamp;
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            to_canvas(e.button.x, e.button.y, view, cx, cy);
            if (e.button.button == SDL_BUTTON_LEFT)
                out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::Press : T::Release, cx, cy});
            else if (e.button.button == SDL_BUTTON_RIGHT && e.type == SDL_MOUSEBUTTONUP)
                out.push_back({T::SecondaryRelease, cx, cy});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            to_canvas(e.motion.x, e.motion.y, view, cx, cy);
            out.push_back({T::Move, cx, cy});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            to_canvas(e.tfinger.x * ww, e.tfinger.y * wh, view, cx, cy);
            out.push_back({e.type == SDL_FINGERDOWN ? T::Press : e.type == SDL_FINGERUP ? T::Release : T::Move, cx, cy});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE: case SDLK_AC_BACK: k = Key::backspace; break;
            case SDLK_ESCAPE: k = Key::escape; break;
            case SDLK_LEFT: k = Key::left; break;
            case SDLK_RIGHT: k = Key::right; break;
            case SDLK_UP: k = Key::up; break;
            case SDLK_DOWN: k = Key::down; break;
            case SDLK_SPACE: k = Key::space; break;
            case SDLK_RETURN: case SDLK_KP_ENTER: k = Key::enter; break;
            case SDLK_TAB:
                // Shift+Tab goes back; its release is the release of what was pressed, even
                // when Shift is let go first.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) tab_sent_ = (e.key.keysym.mod & KMOD_SHIFT) ? Key::backtab : Key::tab;
                k = tab_sent_;
                break;
            default: continue;
            }
            if (e.key.repeat) break;
            out.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, 0, 0, k});
            break;
        }
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back({T::Pause});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
                minimised_ = false;
                out.push_back({T::Pause});   // back from the task bar: the game was away
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
            break;
        default:
            break;
        }
        for (size_t i = first_new; i < out.size(); ++i) out[i].time_ms = e.common.timestamp;
    }
    return open;
}

void SdlWindow::present(const DisplayList& list) {
    // Until the next screen picks up a new window size, the old port is stretched onto it.
    SDL_RenderSetScale(renderer_, static_cast<float>(out_w_) / std::max(1, list.view.port_w),
                       static_cast<float>(out_h_) / std::max(1, list.view.port_h));
    raster_->render(list);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::release_textures() { raster_->release_textures(); }

bool SdlWindow::screenshot(const DisplayList& list, const std::string& path) {
    // The last frame drawn again into an off-screen target of the display's size, read back.
    const int w = list.view.port_w, h = list.view.port_h;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_SetRenderTarget(renderer_, target);
    DisplayList direct = list;
    direct.app_surface = false;
    raster_->render(direct);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = surf && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch) == 0 &&
              IMG_SavePNG(surf, path.c_str()) == 0;
    if (surf) SDL_FreeSurface(surf);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    return ok;
}

bool SdlWindow::capture_png(const DisplayList& frame, const CanvasRect& r, std::vector<unsigned char>& png) {
    png.clear();
    if (!frame.app_surface || !renderer_) return false;   // the capture of drawn frames is off
    return capture_frame_png(renderer_, *raster_, frame, out_w_, out_h_, r, png);
}

} // namespace vel
