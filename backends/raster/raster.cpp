#include "backends/raster/raster.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include "assets/assets.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace vel {

namespace {
// Rounded to the nearest, halves away from zero, as std::lround; a whole number (most
// positions on a display of the canvas's own size) without the library call.
int round_int(double v) {
    if (v > -1e9 && v < 1e9) {
        const int i = static_cast<int>(v);
        if (i == v) return i;
    }
    return static_cast<int>(std::lround(v));
}
Uint8 alpha_byte(double a) { return static_cast<Uint8>(round_int(std::clamp(a, 0.0, 1.0) * 255.0)); }
}

Rasterizer::Rasterizer(SDL_Renderer* r, TtfMetrics& metrics) : r_(r), metrics_(metrics) {}

Rasterizer::~Rasterizer() {
    release_textures();
    if (surface_) SDL_DestroyTexture(surface_);
}

void Rasterizer::release_textures() {
    for (auto& [k, e] : text_cache_) SDL_DestroyTexture(e.tex);
    text_cache_.clear();
    for (auto& [k, t] : sprite_cache_) if (t) SDL_DestroyTexture(t);
    sprite_cache_.clear();
}

void Rasterizer::render(const DisplayList& list) {
    ++frame_;
    const View& v = list.view;
    const double sx = v.port_w / std::max(1.0, v.region_w);
    const double sy = v.port_h / std::max(1.0, v.region_h);

    float scale_x = 1, scale_y = 1;
    SDL_RenderGetScale(r_, &scale_x, &scale_y);
    if (list.app_surface) {
        if (!surface_ || surface_w_ != v.port_w || surface_h_ != v.port_h) {
            if (surface_) SDL_DestroyTexture(surface_);
            // In the window's own format, so that showing it is a copy and not a conversion.
            Uint32 format = SDL_PIXELFORMAT_ARGB8888;
            if (SDL_Window* w = SDL_RenderGetWindow(r_))
                if (const Uint32 f = SDL_GetWindowPixelFormat(w); f != SDL_PIXELFORMAT_UNKNOWN) format = f;
            surface_ = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET,
                                         std::max(1, v.port_w), std::max(1, v.port_h));
            surface_w_ = v.port_w;
            surface_h_ = v.port_h;
        }
        if (surface_) {
            SDL_SetRenderTarget(r_, surface_);
            SDL_RenderSetScale(r_, 1, 1);
        }
    } else if (surface_) {
        // Switched off (the play screen and everything after it): a frame's worth of memory back.
        SDL_DestroyTexture(surface_);
        surface_ = nullptr;
    }
    // Whatever lies under an opaque rectangle over the whole frame is never seen: the frame
    // starts with the last such rectangle (the background, a cover), drawn as a clear in its
    // colour, and only what comes after it is drawn.
    size_t first = 0;
    Color ground{0, 0, 0};
    for (size_t i = list.cmds.size(); i-- > 0;) {
        const DrawCmd& c = list.cmds[i];
        if (c.type != DrawCmd::Type::Rect || alpha_byte(c.alpha) != 255) continue;
        const PixelRect p = pixels(c, sx, sy);
        if (p.x1 <= 0 && p.y1 <= 0 && p.x2 >= v.port_w && p.y2 >= v.port_h) {
            first = i + 1;
            ground = c.color;
            break;
        }
    }
    blend_ = SDL_BLENDMODE_NONE;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, ground.r, ground.g, ground.b, 255);
    SDL_RenderClear(r_);
    if (trace_) *trace_ << "size " << v.port_w << " " << v.port_h << "\nclear " << int(ground.r) << " " << int(ground.g) << " " << int(ground.b) << "\n";
    for (size_t i = first; i < list.cmds.size(); ++i) {
        const DrawCmd& c = list.cmds[i];
        // Nothing drawn at no opacity shows (a fade's first frame): it is not drawn at all, and
        // a sprite or text that is still invisible is not rasterised yet either.
        if (alpha_byte(c.alpha) == 0) continue;
        switch (c.type) {
        case DrawCmd::Type::Rect: rect(c, sx, sy); break;
        case DrawCmd::Type::Text: text(c, sx, sy); break;
        case DrawCmd::Type::Sprite: sprite(c, sx, sy); break;
        }
    }
    if (list.app_surface && surface_) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetScale(r_, scale_x, scale_y);
        SDL_SetTextureBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_Rect dst{0, 0, v.port_w, v.port_h};
        SDL_RenderCopy(r_, surface_, nullptr, &dst);
    }

    // Texts not drawn for a while are let go, so a counting number does not pile up (looked
    // over every half second).
    if (frame_ % 30 != 0) return;
    for (auto it = text_cache_.begin(); it != text_cache_.end();) {
        if (frame_ - it->second.last_used > 120) {
            SDL_DestroyTexture(it->second.tex);
            it = text_cache_.erase(it);
        } else {
            ++it;
        }
    }
}

Rasterizer::PixelRect Rasterizer::pixels(const DrawCmd& c, double sx, double sy) {
    const double x1 = std::min(c.x1, c.x2), x2 = std::max(c.x1, c.x2);
    const double y1 = std::min(c.y1, c.y2), y2 = std::max(c.y1, c.y2);
    // Pixel edges are rounded so that neighbouring rectangles meet without seams.
    return {round_int(x1 * sx), round_int(y1 * sy),
            round_int(x2 * sx), round_int(y2 * sy)};
}

void Rasterizer::rect(const DrawCmd& c, double sx, double sy) {
    const PixelRect p = pixels(c, sx, sy);
    if (p.x2 <= p.x1 || p.y2 <= p.y1) return;
    // At full opacity blending changes nothing but costs a read of every pixel: a plain fill.
    const Uint8 a = alpha_byte(c.alpha);
    const SDL_BlendMode mode = a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != blend_) {
        SDL_SetRenderDrawBlendMode(r_, mode);
        blend_ = mode;
    }
    SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b, a);
    SDL_Rect rc{p.x1, p.y1, p.x2 - p.x1, p.y2 - p.y1};
    SDL_RenderFillRect(r_, &rc);
    if (trace_)
        *trace_ << "fill " << rc.x << " " << rc.y << " " << rc.w << " " << rc.h << " " << int(c.color.r) << " "
                << int(c.color.g) << " " << int(c.color.b) << " " << int(a) << "\n";
}

SDL_Texture* Rasterizer::text_texture(Font f, int px, const std::string& s, int& w, int& h) {
    auto key = std::make_tuple(static_cast<int>(f), px, s);
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        it->second.last_used = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.tex;
    }
    TTF_Font* font = metrics_.font_at(f, px);
    if (!font || s.empty()) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    w = surf->w;
    h = surf->h;
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // A line is drawn as wide as the game measured it, which can differ from the rendered
    // texture by a pixel or so: filtered, not with one column doubled or dropped.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    text_cache_[key] = {tex, w, h, frame_};
    return tex;
}

void Rasterizer::text(const DrawCmd& c, double sx, double sy) {
    const double scale_px = sy * std::abs(c.yscale);
    const int canvas_pt = metrics_.canvas_size(c.font);
    const int px = std::max(1, round_int(canvas_pt * scale_px));
    // The layout is made in canvas units, from the same metrics the game measures with.
    auto lines = metrics_.layout(c.font, c.text, c.wrap);
    const double lh = c.sep > 0 ? c.sep : metrics_.line_height(c.font);
    double block_w = 0;
    for (auto& l : lines) block_w = std::max(block_w, l.width);
    const double block_h = lh * static_cast<double>(lines.size());
    double top = 0;
    if (c.valign == VAlign::middle) top = -block_h * 0.5;
    else if (c.valign == VAlign::bottom) top = -block_h;
    const double rad = -c.angle * M_PI / 180.0;
    const double cs = c.angle == 0 ? 1 : std::cos(rad), sn = c.angle == 0 ? 0 : std::sin(rad);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.empty()) continue;
        int tw = 0, th = 0;
        SDL_Texture* tex = text_texture(c.font, px, lines[i].text, tw, th);
        if (!tex) continue;
        double left = 0;
        if (c.halign == HAlign::center) left = -lines[i].width * 0.5;
        else if (c.halign == HAlign::right) left = -lines[i].width;
        // Offsets from the anchor in canvas units, scaled, then rotated about the anchor.
        double ox = left * c.xscale, oy = (top + lh * static_cast<double>(i)) * c.yscale;
        double rx = ox * cs - oy * sn, ry = ox * sn + oy * cs;
        const double w_canvas = lines[i].width * std::abs(c.xscale);
        const double h_canvas = static_cast<double>(th) / scale_px * std::abs(c.yscale);
        SDL_FRect dst{static_cast<float>((c.x1 + rx) * sx), static_cast<float>((c.y1 + ry) * sy),
                      static_cast<float>(w_canvas * sx), static_cast<float>(h_canvas * sy)};
        SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(tex, alpha_byte(c.alpha));
        SDL_FPoint centre{0, 0};
        SDL_RenderCopyExF(r_, tex, nullptr, &dst, c.angle == 0 ? 0 : -c.angle, &centre, SDL_FLIP_NONE);
        if (trace_)
            *trace_ << "text " << metrics_.font_file(c.font) << " " << px << " " << int(c.color.r) << " " << int(c.color.g)
                    << " " << int(c.color.b) << " " << int(alpha_byte(c.alpha)) << " " << dst.x << " " << dst.y << " "
                    << dst.w << " " << dst.h << " " << (c.angle == 0 ? 0 : -c.angle) << "\t" << lines[i].text << "\n";
    }
}

SDL_Texture* Rasterizer::sprite_texture(int sheet, int frame, int pw, int ph) {
    auto key = std::make_tuple(sheet, frame, pw, ph);
    auto it = sprite_cache_.find(key);
    if (it != sprite_cache_.end()) return it->second;
    std::string svg = assets::sprite_svg(sheet, frame);
    SDL_Texture* tex = nullptr;
    if (!svg.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surf) {
            tex = SDL_CreateTextureFromSurface(r_, surf);
            SDL_FreeSurface(surf);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            ++sprite_rasters_;
        }
    }
    sprite_cache_[key] = tex;
    return tex;
}

void Rasterizer::sprite(const DrawCmd& c, double sx, double sy) {
    if (c.sheet < 0 || c.sheet >= assets::sheet_count) return;
    const assets::SheetInfo& info = assets::sheet_info(c.sheet);
    if (info.frames <= 0 || c.frame < 0 || c.frame >= info.frames) return;
    const double xs = std::abs(c.xscale), ys = std::abs(c.yscale);
    // Rasterise at the size the frame covers on the display, so it stays crisp.
    const int pw = std::max(1, round_int(info.width * xs * sx));
    const int ph = std::max(1, round_int(info.height * ys * sy));
    SDL_Texture* tex = sprite_texture(c.sheet, c.frame, pw, ph);
    if (!tex) return;
    SDL_SetTextureAlphaMod(tex, alpha_byte(c.alpha));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureBlendMode(tex, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const double kx = pw / info.width, ky = ph / info.height;   // texture pixels per frame unit
    SDL_Rect src{0, 0, pw, ph};
    double fx = 0, fy = 0, fw = info.width, fh = info.height;   // the drawn part, frame units
    if (c.part) {
        fx = std::clamp(c.part_left, 0.0, info.width);
        fy = std::clamp(c.part_top, 0.0, info.height);
        fw = std::clamp(c.part_w, 0.0, info.width - fx);
        fh = std::clamp(c.part_h, 0.0, info.height - fy);
        src = {round_int(fx * kx), round_int(fy * ky),
               round_int(fw * kx), round_int(fh * ky)};
        if (src.w <= 0 || src.h <= 0) return;
    }
    // A whole frame is placed by its origin; a part is placed by its own top-left corner.
    const double ox = c.part ? 0 : info.origin_x, oy = c.part ? 0 : info.origin_y;
    SDL_FRect dst{static_cast<float>((c.x1 - ox * c.xscale) * sx), static_cast<float>((c.y1 - oy * c.yscale) * sy),
                  static_cast<float>(fw * xs * sx), static_cast<float>(fh * ys * sy)};
    int flip = SDL_FLIP_NONE;
    if (c.xscale < 0) { flip |= SDL_FLIP_HORIZONTAL; dst.x -= dst.w; }
    if (c.yscale < 0) { flip |= SDL_FLIP_VERTICAL; dst.y -= dst.h; }
    SDL_FPoint centre{static_cast<float>(ox * xs * sx), static_cast<float>(oy * ys * sy)};
    SDL_RenderCopyExF(r_, tex, &src, &dst, -c.angle, &centre, static_cast<SDL_RendererFlip>(flip));
    if (trace_)
        *trace_ << "sprite " << c.sheet << " " << c.frame << " " << pw << " " << ph << " " << src.x << " " << src.y << " "
                << src.w << " " << src.h << " " << dst.x << " " << dst.y << " " << dst.w << " " << dst.h << " " << -c.angle
                << " " << centre.x << " " << centre.y << " " << flip << " " << int(alpha_byte(c.alpha)) << " "
                << (c.additive ? 1 : 0) << "\n";
}

} // namespace vel
