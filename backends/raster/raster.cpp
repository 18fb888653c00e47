#include "backends/raster/raster.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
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
// A number's bits, as a key of the composites (no two values, not even 0 and -0, the same).
std::int64_t bits(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
std::int64_t bits(double v) {
    std::int64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
// A pixel edge from a whole number of pixels, held far from the ends of int.
int pixel_edge(double v) {
    if (!(v > -1e8)) return -100000000;
    if (!(v < 1e8)) return 100000000;
    return static_cast<int>(v);
}
}

Rasterizer::Rasterizer(SDL_Renderer* r, TtfMetrics& metrics, std::uint32_t surface_format)
    : r_(r), metrics_(metrics), own_format_(surface_format) {
    SDL_RendererInfo info;
    software_ = r_ && SDL_GetRendererInfo(r_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    if (SDL_Window* w = r_ ? SDL_RenderGetWindow(r_) : nullptr) {
        // A software renderer draws onto the window's own surface, in that surface's format.
        own_format_ = 0;
        if (software_)
            if (SDL_Surface* s = SDL_GetWindowSurface(w)) own_format_ = s->format->format;
        // That surface keeps its pixels from one present to the next where it is memory of the
        // program's own that a present only shows: under SDL's dummy driver, and under X11 (its
        // shared image, or the texture SDL shows it through). It is made anew when the window
        // changes size; any event of the window makes the next frame whole. Under any other
        // driver every frame is drawn whole.
        const char* driver = SDL_GetCurrentVideoDriver();
        own_keeps_ = software_ && driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "x11") == 0);
        if (own_keeps_) {
            window_id_ = SDL_GetWindowID(w);
            SDL_AddEventWatch(watch_window, this);
        }
    } else {
        // A software renderer made over a surface draws onto that surface alone.
        own_keeps_ = software_;
    }
}

Rasterizer::~Rasterizer() {
    if (window_id_) SDL_DelEventWatch(watch_window, this);
    release_textures();
    if (surface_) SDL_DestroyTexture(surface_);
}

int Rasterizer::watch_window(void* self, SDL_Event* e) {
    auto* me = static_cast<Rasterizer*>(self);
    if ((e->type == SDL_WINDOWEVENT && e->window.windowID == me->window_id_) || e->type == SDL_RENDER_TARGETS_RESET ||
        e->type == SDL_RENDER_DEVICE_RESET)
        me->lost_ = true;
    // A reset of the renderer's targets (or of the renderer) loses what the intermediate
    // surface held as well.
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) me->targets_lost_ = true;
    return 1;
}

void Rasterizer::forget_drawn() {
    on_surface_.valid = false;
    on_own_.valid = false;
    window_shows_surface_ = false;
}

void Rasterizer::check_own_target() {
    if (lost_.exchange(false)) {
        on_own_.valid = false;
        window_shows_surface_ = false;
    }
    if (targets_lost_.exchange(false)) on_surface_.valid = false;
    SDL_Window* w = SDL_RenderGetWindow(r_);
    if (!w || !own_keeps_) return;
    // A window's surface made anew (its size changed) holds none of the frames drawn before.
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s || s != own_surface_ || s->pixels != own_pixels_ || s->w != own_w_ || s->h != own_h_) {
        on_own_.valid = false;
        window_shows_surface_ = false;
        own_surface_ = s;
        own_pixels_ = s ? s->pixels : nullptr;
        own_w_ = s ? s->w : 0;
        own_h_ = s ? s->h : 0;
        if (s) own_format_ = s->format->format;
    }
}

bool Rasterizer::clips_exactly(const Copy& c) {
    // Turned or mirrored, SDL's software renderer draws the copy at its size into a surface of
    // its own and copies that unscaled; unturned, it copies it straight, unscaled when the
    // source and the destination are of one size (in whole pixels, cut toward zero as it
    // cuts them). A scaled copy clipped is sampled from a source rectangle cut to match,
    // which rounds otherwise.
    if (c.flip != 0 || static_cast<int>(c.angle / 360) != c.angle / 360) return true;
    int x1 = 0, y1 = 0, x2 = c.tex_w, y2 = c.tex_h;
    if (!c.whole) {
        x1 = std::max(x1, c.src_x);
        y1 = std::max(y1, c.src_y);
        x2 = std::min(x2, c.src_x + c.src_w);
        y2 = std::min(y2, c.src_y + c.src_h);
    }
    return static_cast<int>(c.dst_w) == x2 - x1 && static_cast<int>(c.dst_h) == y2 - y1;
}

void Rasterizer::key_calls(std::vector<DrawnCall>& out) const {
    const auto pair = [](std::int64_t a, std::int64_t b) { return (a << 32) ^ (b & 0xffffffff); };
    const auto colour = [](Color k, std::uint8_t a) {
        return (std::int64_t{a} << 24) | (std::int64_t{k.r} << 16) | (std::int64_t{k.g} << 8) | k.b;
    };
    out.clear();
    out.reserve(plan_.calls.size());
    for (const DrawCall& call : plan_.calls) {
        DrawnCall k;
        k.box = call.box;
        if (call.kind == DrawCall::Kind::fill) {
            k.key[0] = 1;
            k.key[1] = colour(call.color, call.alpha);
        } else {
            const Copy& c = copies_[static_cast<size_t>(call.copy)];
            k.key[0] = 2 | (std::int64_t{c.whole} << 2) | (std::int64_t{c.flip} << 3) | (std::int64_t{c.additive} << 5) |
                       (std::int64_t{c.opaque} << 6);
            k.key[1] = c.source;
            k.key[2] = pair(c.src_x, c.src_y);
            k.key[3] = pair(c.src_w, c.src_h);
            k.key[4] = pair(bits(c.dst_x), bits(c.dst_y));
            k.key[5] = pair(bits(c.dst_w), bits(c.dst_h));
            k.key[6] = bits(c.angle);
            k.key[7] = pair(bits(c.centre_x), bits(c.centre_y));
            k.key[8] = colour(c.mod, c.alpha);
        }
        out.push_back(k);
    }
}

void Rasterizer::release_textures() {
    for (auto& [k, e] : text_cache_) SDL_DestroyTexture(e.tex);
    text_cache_.clear();
    for (auto& [k, e] : sprite_cache_) if (e.tex) SDL_DestroyTexture(e.tex);
    sprite_cache_.clear();
    for (auto& [k, c] : composites_) if (c.tex) SDL_DestroyTexture(c.tex);
    composites_.clear();
    returning_px_ = 0;
    if (strip_) SDL_DestroyTexture(strip_);
    strip_ = nullptr;
    texture_pixels_.clear();
    texture_pixels_px_ = 0;
}

bool Rasterizer::can_fold(bool to_surface, float scale_x, float scale_y, int port_w, int port_h) {
    if (!software_) return false;
    std::uint32_t format = to_surface ? surface_format_ : own_format_;
    if (!to_surface) {
        // Drawn straight onto the target: only when the port is all of it, pixel for pixel (a
        // clear in a folded colour would reach past a smaller port).
        int w = 0, h = 0;
        if (scale_x != 1 || scale_y != 1 || SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w != port_w || h != port_h)
            return false;
        if (SDL_Texture* t = SDL_GetRenderTarget(r_)) {
            Uint32 f = 0;
            if (SDL_QueryTexture(t, &f, nullptr, nullptr, nullptr) != 0) return false;
            format = f;
        }
    }
    target_format_ = format;
    return format != 0 && SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32 &&
           SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
}

bool Rasterizer::use_composites(int w, int h) {
    const Box port{0, 0, w, h};
    bool capturing = false;
    const auto colour = [](Color k) { return (std::int64_t{k.r} << 16) | (std::int64_t{k.g} << 8) | k.b; };
    for (size_t i = 0; i < plan_.calls.size(); ++i) {
        DrawCall& call = plan_.calls[i];
        if (call.kind != DrawCall::Kind::copy) continue;
        const Box seen = clipped(call.box, port);
        if (seen.empty()) continue;
        const auto under = flat_colour_under(plan_, i, seen);
        if (!under) continue;
        const Copy& c = copies_[static_cast<size_t>(call.copy)];
        const CompositeKey key{c.source, c.whole, c.src_x, c.src_y, c.src_w, c.src_h, bits(c.dst_x), bits(c.dst_y),
                               bits(c.dst_w), bits(c.dst_h), bits(c.angle), bits(c.centre_x),
                               bits(c.centre_y), c.flip, colour(c.mod), c.alpha, c.additive, colour(*under),
                               seen.x1, seen.y1, (std::int64_t{seen.x2} << 32) | seen.y2, target_format_};
        auto [it, fresh] = composites_.try_emplace(key);
        Composite& comp = it->second;
        // Read back the second time the same copy is drawn: on the next frame (at rest), or
        // later (the next round of a pulse, a walk back) while those hold less than a
        // quarter of a 1024 x 1024 frame between them.
        const long area = static_cast<long>(seen.x2 - seen.x1) * (seen.y2 - seen.y1);
        const bool at_rest = comp.last_used == frame_ - 1;
        const bool again = !fresh && comp.last_used < frame_ && (at_rest || returning_px_ + area <= kReturningPx);
        comp.last_used = frame_;
        if (comp.tex) {
            Copy in_place;
            in_place.tex = comp.tex;
            in_place.source = comp.id;
            in_place.tex_w = seen.x2 - seen.x1;
            in_place.tex_h = seen.y2 - seen.y1;
            in_place.dst_x = static_cast<float>(seen.x1);
            in_place.dst_y = static_cast<float>(seen.y1);
            in_place.dst_w = static_cast<float>(seen.x2 - seen.x1);
            in_place.dst_h = static_cast<float>(seen.y2 - seen.y1);
            in_place.opaque = true;
            // The trace keeps the copy the game asked for, after a line that says it was drawn
            // from a composite over that colour (which the bare program passes over).
            if (trace_)
                in_place.trace = "composite " + std::to_string(seen.x1) + " " + std::to_string(seen.y1) + " " +
                                 std::to_string(seen.x2 - seen.x1) + " " + std::to_string(seen.y2 - seen.y1) + " " +
                                 std::to_string(under->r) + " " + std::to_string(under->g) + " " +
                                 std::to_string(under->b) + "\n" + c.trace;
            call.copy = static_cast<int>(copies_.size());
            call.covers = true;
            copies_.push_back(std::move(in_place));
        } else if (again) {
            // The second time: drawn as ever, and its box read back at once, while it holds
            // nothing but the flat colour and this copy.
            copies_[static_cast<size_t>(call.copy)].capture = &comp;
            copies_[static_cast<size_t>(call.copy)].capture_box = seen;
            capturing = true;
            if (!at_rest) {
                comp.returning_px = area;
                returning_px_ += area;
            }
        }
    }
    return capturing;
}

void Rasterizer::capture(Composite& comp, const Box& box) {
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    const SDL_Rect rect{box.x1, box.y1, w, h};
    // Read straight into the texture's own pixels.
    SDL_Texture* tex = SDL_CreateTexture(r_, target_format_, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!tex) return;
    void* pixels = nullptr;
    int pitch = 0;
    bool read = false;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
        read = SDL_RenderReadPixels(r_, &rect, target_format_, pixels, pitch) == 0;
        SDL_UnlockTexture(tex);
    }
    if (!read) {
        SDL_DestroyTexture(tex);
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    comp.tex = tex;
    comp.id = ++next_id_;
    ++composites_made_;
}

void Rasterizer::render(const DisplayList& list) {
    ++frame_;
    const View& v = list.view;
    const double sx = v.port_w / std::max(1.0, v.region_w);
    const double sy = v.port_h / std::max(1.0, v.region_h);

    float scale_x = 1, scale_y = 1;
    SDL_RenderGetScale(r_, &scale_x, &scale_y);
    if (software_) check_own_target();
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
            surface_format_ = 0;
            on_surface_.valid = false;
            window_shows_surface_ = false;
            if (surface_) {
                Uint32 f = 0;
                if (SDL_QueryTexture(surface_, &f, nullptr, nullptr, nullptr) == 0) surface_format_ = f;
            }
        }
    } else if (surface_) {
        // Switched off (the play screen and everything after it): a frame's worth of memory back.
        SDL_DestroyTexture(surface_);
        surface_ = nullptr;
        on_surface_.valid = false;
    }
    const bool to_surface = list.app_surface && surface_;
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
    plan_.ground = ground;
    plan_.clear = true;
    plan_.calls.clear();
    copies_.clear();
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
    folded_ = can_fold(to_surface, scale_x, scale_y, v.port_w, v.port_h);
    // What the target holds of the frames before: the intermediate surface, or the renderer's
    // own target where it keeps its pixels; a texture someone else set as the target holds
    // nothing known.
    Held* held = to_surface ? &on_surface_ : !SDL_GetRenderTarget(r_) && own_keeps_ ? &on_own_ : nullptr;
    const Box port{0, 0, v.port_w, v.port_h};
    bool partial = false;
    if (folded_) {
        fold_plan(plan_, v.port_w, v.port_h, software_mix);
        const bool capturing = use_composites(v.port_w, v.port_h);
        // Only where this frame's calls differ from those the target holds, unless the trace
        // is written (it holds a whole frame).
        key_calls(keys_);
        partial = held && held->valid && held->w == v.port_w && held->h == v.port_h && held->format == target_format_ &&
                  held->ground == plan_.ground && !trace_;
        if (partial) {
            damage_ = damage_between(held->calls, keys_, port);
            // A box read back this frame is drawn whole this frame.
            for (const Copy& c : copies_)
                if (c.capture) damage_.push_back(c.capture_box);
        }
        // Not while a box is read back: what lies under it must be drawn, though a composite
        // drawn later in the frame covers it now.
        if (!capturing) leave_out_what_is_covered(plan_, v.port_w, v.port_h);
        if (partial) {
            whole_.clear();
            for (const DrawCall& call : plan_.calls)
                if (call.kind == DrawCall::Kind::copy && !clips_exactly(copies_[static_cast<size_t>(call.copy)]))
                    whole_.push_back(call.box);
            settle_damage(damage_, whole_, port);
            long long area = 0;
            for (const Box& d : damage_) area += d.area();
            // Nearly all of it: drawn whole, begun with a clear.
            if (area * 4 >= port.area() * 3) partial = false;
            else redrawn_area_ = area;
        }
    }
    if (!partial) redrawn_area_ = port.area();
    clip_ = port;
    clipped_ = false;
    // The pixels of textures drawn in neither this frame nor the one before let go (a number
    // that changed, a line faded in whole): only what is drawn now is held.
    for (auto it = texture_pixels_.begin(); it != texture_pixels_.end();) {
        if (it->second.last_used < frame_ - 1) {
            texture_pixels_px_ -= static_cast<long>(it->second.argb.size());
            it = texture_pixels_.erase(it);
        } else {
            ++it;
        }
    }
    // The copies drawn here, not by SDL's blitter: their textures' pixels read back once, now,
    // before this frame's drawing begins.
    if (folded_)
        for (const DrawCall& call : plan_.calls)
            if (call.kind == DrawCall::Kind::copy) {
                Copy& c = copies_[static_cast<size_t>(call.copy)];
                if (drawn_here(c)) c.own = pixels_of(c);
            }

    if (to_surface) {
        SDL_SetRenderTarget(r_, surface_);
        SDL_RenderSetScale(r_, 1, 1);
    }
    blend_ = SDL_BLENDMODE_NONE;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    if (partial) {
        draw_in(damage_);
    } else {
        if (plan_.clear) {
            SDL_SetRenderDrawColor(r_, plan_.ground.r, plan_.ground.g, plan_.ground.b, 255);
            SDL_RenderClear(r_);
        }
        if (trace_) {
            *trace_ << "size " << v.port_w << " " << v.port_h << "\n";
            if (plan_.clear)
                *trace_ << "clear " << int(plan_.ground.r) << " " << int(plan_.ground.g) << " " << int(plan_.ground.b) << "\n";
        }
        for (const DrawCall& call : plan_.calls) draw(call);
    }
    if (held) {
        // Kept for the next frame only when it is drawn the same way (folded, unscaled).
        held->valid = folded_;
        held->w = v.port_w;
        held->h = v.port_h;
        held->format = target_format_;
        held->ground = plan_.ground;
        held->calls.swap(keys_);
    }
    if (to_surface) {
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetScale(r_, scale_x, scale_y);
        SDL_SetTextureBlendMode(surface_, SDL_BLENDMODE_NONE);
        int out_w = 0, out_h = 0;
        const bool unscaled = scale_x == 1 && scale_y == 1 && SDL_GetRendererOutputSize(r_, &out_w, &out_h) == 0 &&
                              out_w == v.port_w && out_h == v.port_h;
        if (partial && unscaled && own_keeps_ && window_shows_surface_) {
            // The window shows the surface as it was: only what changed is copied again.
            for (const Box& d : damage_) {
                const SDL_Rect rc{d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1};
                SDL_RenderCopy(r_, surface_, &rc, &rc);
            }
        } else {
            SDL_Rect dst{0, 0, v.port_w, v.port_h};
            SDL_RenderCopy(r_, surface_, nullptr, &dst);
        }
        window_shows_surface_ = own_keeps_ && unscaled;
        on_own_.valid = false;
    } else if (held) {
        window_shows_surface_ = false;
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
    // So are composites, and sooner what was drawn once and not again (a frame of a fade, a
    // particle on its way): kept for a second, longer than a pulse's round.
    for (auto it = composites_.begin(); it != composites_.end();) {
        if (frame_ - it->second.last_used > (it->second.tex ? 120 : 60)) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            returning_px_ -= it->second.returning_px;
            it = composites_.erase(it);
        } else {
            ++it;
        }
    }
}

void Rasterizer::draw(const DrawCall& call) {
    if (call.kind == DrawCall::Kind::fill) {
        // At full opacity blending changes nothing but costs a read of every pixel: a plain fill.
        const SDL_BlendMode mode = call.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (mode != blend_) {
            SDL_SetRenderDrawBlendMode(r_, mode);
            blend_ = mode;
        }
        const SDL_Rect rc{call.box.x1, call.box.y1, call.box.x2 - call.box.x1, call.box.y2 - call.box.y1};
        if (trace_)
            *trace_ << "fill " << rc.x << " " << rc.y << " " << rc.w << " " << rc.h << " " << int(call.color.r) << " "
                    << int(call.color.g) << " " << int(call.color.b) << " " << int(call.alpha) << "\n";
        if (mode == SDL_BLENDMODE_BLEND && folded_ && blend_here(call.box, call.color, call.alpha)) return;
        SDL_SetRenderDrawColor(r_, call.color.r, call.color.g, call.color.b, call.alpha);
        SDL_RenderFillRect(r_, &rc);
        return;
    }
    const Copy& c = copies_[static_cast<size_t>(call.copy)];
    draw_copy(c);
    if (c.capture) capture(*c.capture, c.capture_box);
    if (trace_) *trace_ << c.trace;
}

template <class Mix>
int Rasterizer::through_strip(const Box& box, Mix&& mix) {
    const int w = box.x2 - box.x1;
    int rows = static_cast<int>(std::clamp<long>(kStripPx / w, 1, box.y2 - box.y1));
    if (!strip_ || strip_w_ < w || strip_format_ != target_format_) {
        // As wide as the widest box yet, and as many rows as twice kStripPx allows.
        if (strip_) SDL_DestroyTexture(strip_);
        strip_w_ = std::max(w, strip_format_ == target_format_ ? strip_w_ : 0);
        strip_h_ = static_cast<int>(std::max<long>(1, 2 * kStripPx / strip_w_));
        strip_format_ = target_format_;
        strip_ = SDL_CreateTexture(r_, target_format_, SDL_TEXTUREACCESS_STREAMING, strip_w_, strip_h_);
        if (!strip_) return box.y1;
        SDL_SetTextureBlendMode(strip_, SDL_BLENDMODE_NONE);
    }
    rows = std::min(rows, strip_h_);
    for (int y = box.y1; y < box.y2; y += rows) {
        const int n = std::min(rows, box.y2 - y);
        const SDL_Rect part{box.x1, y, w, n}, in_strip{0, 0, w, n};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(strip_, &in_strip, &pixels, &pitch) != 0) return y;
        const bool read = SDL_RenderReadPixels(r_, &part, target_format_, pixels, pitch) == 0;
        for (int row = 0; read && row < n; ++row)
            mix(reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) + row * pitch), y + row);
        SDL_UnlockTexture(strip_);
        if (!read) return y;
        SDL_RenderCopy(r_, strip_, &in_strip, &part);
    }
    return box.y2;
}

bool Rasterizer::blend_here(const Box& whole, Color c, std::uint8_t alpha) {
    // As SDL's software renderer blends a fill into a target of 8 bits a channel in these two
    // formats: each channel c * a / 255 + under * (255 - a) / 255, rounded down each; the alpha
    // of ARGB under * (255 - a) / 255 + a, and RGB's unused byte left 0.
    const bool argb = target_format_ == SDL_PIXELFORMAT_ARGB8888;
    if (!argb && target_format_ != SDL_PIXELFORMAT_RGB888) return false;
    // Only what the drawing is held to (a box of the damage) is read back and set.
    const Box box = clipped(whole, clip_);
    if (box.empty()) return true;
    const int w = box.x2 - box.x1, h = box.y2 - box.y1;
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h < kBlendHerePx) return false;
    if (!(mix_colour_ == c) || mix_alpha_ != alpha || mix_format_ != target_format_) {
        const unsigned a = alpha, na = 255 - a;
        for (unsigned v = 0; v < 256; ++v) {
            const unsigned under = v * na / 255;
            mix_r_[v] = (c.r * a / 255 + under) << 16;
            mix_g_[v] = (c.g * a / 255 + under) << 8;
            mix_b_[v] = c.b * a / 255 + under;
            mix_a_[v] = argb ? (under + a) << 24 : 0;
        }
        mix_colour_ = c;
        mix_alpha_ = alpha;
        mix_format_ = target_format_;
    }
    // Most of a box is one colour or a few (the ground beside a text): a pixel like the one
    // before it takes the same value, and two such, looked at together, take it at once.
    std::uint32_t in = 0, out = mix_a_[0] | mix_r_[0] | mix_g_[0] | mix_b_[0];
    std::uint64_t in2 = 0, out2 = (std::uint64_t{out} << 32) | out;
    const auto one = [&](std::uint32_t& px) {
        const std::uint32_t v = px;
        if (v != in) {
            in = v;
            out = mix_a_[v >> 24] | mix_r_[(v >> 16) & 255] | mix_g_[(v >> 8) & 255] | mix_b_[v & 255];
        }
        px = out;
    };
    const int done = through_strip(box, [&](std::uint32_t* p, int) {
        int x = 0;
        for (; x + 1 < w; x += 2) {
            std::uint64_t v;
            std::memcpy(&v, p + x, sizeof v);
            if (v == in2) {
                std::memcpy(p + x, &out2, sizeof v);
                continue;
            }
            const bool pair = p[x] == p[x + 1];
            one(p[x]);
            one(p[x + 1]);
            if (pair) {
                in2 = (std::uint64_t{in} << 32) | in;
                out2 = (std::uint64_t{out} << 32) | out;
            }
        }
        if (x < w) one(p[x]);
    });
    if (done > box.y1) ++blended_here_;
    if (done < box.y2) {
        // What is left is blended by the renderer, as it would have been.
        if (blend_ != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        blend_ = SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha);
        const SDL_Rect rest{box.x1, done, w, box.y2 - done};
        SDL_RenderFillRect(r_, &rest);
    }
    return true;
}

namespace {
// A row of a copy blended as SDL's blitter for copies that are tinted, faded or added does it
// (its generated blitters from ARGB or ABGR onto RGB or ARGB, 8 bits a channel): the source
// tinted and faded by the tables, premultiplied by its alpha, then blended (or added, each
// channel at most 255) over the destination, each product divided by 255 and rounded down;
// an ARGB destination's alpha blended alike (kept when added), RGB's unused byte left 0.
template <bool kArgb, bool kAdd>
void copy_row(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint8_t* ta, const std::uint8_t* tr,
              const std::uint8_t* tg, const std::uint8_t* tb) {
    // The pixel last blended, and what it made: inside a text or a sprite of one colour over
    // one ground, the next is most often the same pair. (A source pixel of 0 never gets here.)
    std::uint32_t last_s = 0, last_d = 0, last_out = 0;
    for (int x = 0; x < n; ++x) {
        const std::uint32_t sp = s[x], dp = d[x];
        const unsigned a = ta[sp >> 24];
        if (a == 0) {
            if (!kArgb) d[x] = dp & 0xffffffu;
            continue;
        }
        if (sp == last_s && dp == last_d) {
            d[x] = last_out;
            continue;
        }
        last_s = sp;
        last_d = dp;
        unsigned r = tr[(sp >> 16) & 255], g = tg[(sp >> 8) & 255], b = tb[sp & 255];
        if (a < 255) {
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
        }
        unsigned dr = (dp >> 16) & 255, dg = (dp >> 8) & 255, db = dp & 255, da = dp >> 24;
        if (kAdd) {
            dr = std::min(255u, r + dr);
            dg = std::min(255u, g + dg);
            db = std::min(255u, b + db);
        } else {
            const unsigned na = 255 - a;
            dr = r + na * dr / 255;
            dg = g + na * dg / 255;
            db = b + na * db / 255;
            da = a + na * da / 255;
        }
        last_out = (kArgb ? da << 24 : 0u) | (dr << 16) | (dg << 8) | db;
        d[x] = last_out;
    }
}
} // namespace

bool Rasterizer::drawn_here(const Copy& c) const {
    // Only what SDL draws with those blitters: not an unfaded, untinted blend (that has
    // blitters of its own), nor a turned, mirrored or scaled copy.
    const bool modulated = c.alpha != 255 || (c.mod.r & c.mod.g & c.mod.b) != 255;
    if (c.opaque || !(c.additive || modulated)) return false;
    if (target_format_ != SDL_PIXELFORMAT_ARGB8888 && target_format_ != SDL_PIXELFORMAT_RGB888) return false;
    if (c.flip != 0 || static_cast<int>(c.angle / 360) != c.angle / 360 || !clips_exactly(c)) return false;
    return static_cast<long>(c.dst_w) * static_cast<long>(c.dst_h) >= kCopyHerePx;
}

const Rasterizer::TexturePixels* Rasterizer::pixels_of(const Copy& c) {
    if (auto it = texture_pixels_.find(c.source); it != texture_pixels_.end()) {
        it->second.last_used = frame_;
        return it->second.argb.empty() ? nullptr : &it->second;
    }
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(c.tex, &format, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 ||
        static_cast<long>(w) * h > kMostTexturePx)
        return nullptr;
    // (What was drawn in neither this frame nor the one before is let go as the frame begins.)
    if (texture_pixels_px_ + static_cast<long>(w) * h > kMostTexturePx) return nullptr;
    TexturePixels& px = texture_pixels_[c.source];
    px.last_used = frame_;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return nullptr;
    // Copied unblended onto a target of its own size and read back: its pixels as they are.
    SDL_Texture* was = SDL_GetRenderTarget(r_);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    SDL_Texture* target = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    px.argb.resize(static_cast<size_t>(w) * h);
    SDL_SetRenderTarget(r_, target);
    SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.tex, 255);
    const bool read = SDL_RenderCopy(r_, c.tex, nullptr, nullptr) == 0 &&
                      SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.argb.data(), w * 4) == 0;
    SDL_SetRenderTarget(r_, was);
    SDL_RenderSetScale(r_, sx, sy);
    SDL_DestroyTexture(target);
    if (!read) {
        px.argb.clear();
        return nullptr;
    }
    px.w = w;
    px.h = h;
    texture_pixels_px_ += static_cast<long>(w) * h;
    return &px;
}

bool Rasterizer::copy_here(const Copy& c) {
    const TexturePixels& px = *c.own;
    // Where SDL puts it: its destination cut toward zero, its source held to the texture, and
    // both held to what the drawing is held to.
    const int x0 = static_cast<int>(c.dst_x), y0 = static_cast<int>(c.dst_y);
    const int sx0 = c.whole ? 0 : std::max(0, c.src_x), sy0 = c.whole ? 0 : std::max(0, c.src_y);
    const Box placed{x0, y0, x0 + static_cast<int>(c.dst_w), y0 + static_cast<int>(c.dst_h)};
    const Box box = clipped(placed, clip_);
    if (box.empty()) return true;
    std::array<std::uint8_t, 256> ta{}, tr{}, tg{}, tb{};
    for (unsigned v = 0; v < 256; ++v) {
        ta[v] = static_cast<std::uint8_t>(v * c.alpha / 255);
        tr[v] = static_cast<std::uint8_t>(v * c.mod.r / 255);
        tg[v] = static_cast<std::uint8_t>(v * c.mod.g / 255);
        tb[v] = static_cast<std::uint8_t>(v * c.mod.b / 255);
    }
    const bool argb = target_format_ == SDL_PIXELFORMAT_ARGB8888;
    const auto row = argb ? (c.additive ? copy_row<true, true> : copy_row<true, false>)
                          : (c.additive ? copy_row<false, true> : copy_row<false, false>);
    const int w = box.x2 - box.x1;
    const int done = through_strip(box, [&](std::uint32_t* p, int y) {
        const std::uint32_t* s = px.argb.data() + static_cast<size_t>(sy0 + y - y0) * px.w + (sx0 + box.x1 - x0);
        row(p, s, w, ta.data(), tr.data(), tg.data(), tb.data());
    });
    if (done == box.y1) return false;
    ++blended_here_;
    if (done < box.y2) {
        // What is left is drawn by the renderer, held to those rows.
        const SDL_Rect rest{box.x1, done, w, box.y2 - done};
        SDL_RenderSetClipRect(r_, &rest);
        draw_copy_sdl(c);
        const SDL_Rect held{clip_.x1, clip_.y1, clip_.x2 - clip_.x1, clip_.y2 - clip_.y1};
        SDL_RenderSetClipRect(r_, clipped_ ? &held : nullptr);
    }
    return true;
}

void Rasterizer::draw_in(const std::vector<Box>& damage) {
    // Each box begun as the frame is (the clear's colour), then every call that reaches into
    // it, in order, clipped to it: the pixels the whole frame gives them.
    for (const Box& d : damage) {
        const SDL_Rect clip{d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1};
        SDL_RenderSetClipRect(r_, &clip);
        clip_ = d;
        clipped_ = true;
        if (plan_.clear) draw({DrawCall::Kind::fill, d, plan_.ground, 255, -1, false});
        for (const DrawCall& call : plan_.calls) {
            if (!call.box.meets(d)) continue;
            if (call.kind == DrawCall::Kind::fill) {
                DrawCall part = call;
                part.box = clipped(call.box, d);
                draw(part);
                continue;
            }
            const Copy& c = copies_[static_cast<size_t>(call.copy)];
            draw_copy(c);
            // Read back where the box is drawn whole: in the one box of the damage that holds it.
            if (c.capture && d.holds(c.capture_box)) capture(*c.capture, c.capture_box);
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
    clipped_ = false;
}

void Rasterizer::draw_copy(const Copy& c) {
    if (c.own && copy_here(c)) return;
    draw_copy_sdl(c);
}

void Rasterizer::draw_copy_sdl(const Copy& c) {
    SDL_SetTextureColorMod(c.tex, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(c.tex, c.alpha);
    SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const SDL_Rect src{c.src_x, c.src_y, c.src_w, c.src_h};
    const SDL_FRect dst{c.dst_x, c.dst_y, c.dst_w, c.dst_h};
    const SDL_FPoint centre{c.centre_x, c.centre_y};
    SDL_RenderCopyExF(r_, c.tex, c.whole ? nullptr : &src, &dst, c.angle, &centre, static_cast<SDL_RendererFlip>(c.flip));
}

void Rasterizer::add_copy(Copy&& c) {
    // Every pixel the renderer may touch: the destination, turned about its centre when
    // turned (clockwise, as SDL turns it), widened by a pixel for the renderer's own rounding
    // of the turned corners.
    double x1 = c.dst_x, y1 = c.dst_y, x2 = double(c.dst_x) + c.dst_w, y2 = double(c.dst_y) + c.dst_h;
    if (std::fmod(c.angle, 360.0) != 0) {
        const double cx = double(c.dst_x) + c.centre_x, cy = double(c.dst_y) + c.centre_y;
        const double rad = c.angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
        const double xs[2] = {x1, x2}, ys[2] = {y1, y2};
        double lx = cx, hx = cx, ly = cy, hy = cy;
        for (double px : xs)
            for (double py : ys) {
                const double x = cx + (px - cx) * cs - (py - cy) * sn, y = cy + (px - cx) * sn + (py - cy) * cs;
                lx = std::min(lx, x); hx = std::max(hx, x);
                ly = std::min(ly, y); hy = std::max(hy, y);
            }
        x1 = lx; x2 = hx; y1 = ly; y2 = hy;
    }
    DrawCall call;
    call.kind = DrawCall::Kind::copy;
    call.box = {pixel_edge(std::floor(x1)) - 1, pixel_edge(std::floor(y1)) - 1,
                pixel_edge(std::ceil(x2)) + 1, pixel_edge(std::ceil(y2)) + 1};
    call.copy = static_cast<int>(copies_.size());
    copies_.push_back(std::move(c));
    plan_.calls.push_back(call);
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
    DrawCall call;
    call.box = {p.x1, p.y1, p.x2, p.y2};
    call.color = c.color;
    call.alpha = alpha_byte(c.alpha);
    plan_.calls.push_back(call);
}

SDL_Texture* Rasterizer::text_texture(Font f, int px, const std::string& s, int& w, int& h, long& id) {
    auto key = std::make_tuple(static_cast<int>(f), px, s);
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        it->second.last_used = frame_;
        w = it->second.w;
        h = it->second.h;
        id = it->second.id;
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
    id = ++next_id_;
    text_cache_[key] = {tex, w, h, frame_, id};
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
        long id = 0;
        SDL_Texture* tex = text_texture(c.font, px, lines[i].text, tw, th, id);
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
        Copy copy;
        copy.tex = tex;
        copy.source = id;
        copy.src_w = tw;
        copy.src_h = th;
        copy.tex_w = tw;
        copy.tex_h = th;
        copy.dst_x = dst.x; copy.dst_y = dst.y; copy.dst_w = dst.w; copy.dst_h = dst.h;
        copy.angle = c.angle == 0 ? 0 : -c.angle;
        copy.mod = c.color;
        copy.alpha = alpha_byte(c.alpha);
        if (trace_) {
            std::ostringstream line;
            line << "text " << metrics_.font_file(c.font) << " " << px << " " << int(c.color.r) << " " << int(c.color.g)
                 << " " << int(c.color.b) << " " << int(copy.alpha) << " " << dst.x << " " << dst.y << " " << dst.w
                 << " " << dst.h << " " << copy.angle << "\t" << lines[i].text << "\n";
            copy.trace = line.str();
        }
        add_copy(std::move(copy));
    }
}

SDL_Texture* Rasterizer::sprite_texture(int sheet, int frame, int& pw, int& ph, long& id) {
    auto key = std::make_tuple(sheet, frame, pw, ph);
    auto it = sprite_cache_.find(key);
    if (it != sprite_cache_.end()) {
        id = it->second.id;
        pw = it->second.w;
        ph = it->second.h;
        return it->second.tex;
    }
    std::string svg = assets::sprite_svg(sheet, frame);
    SDL_Texture* tex = nullptr;
    int w = pw, h = ph;
    if (!svg.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surf) {
            tex = SDL_CreateTextureFromSurface(r_, surf);
            // The frame's shape kept: an SVG whose frame is squeezed is rasterised narrower
            // than asked, and the copy from it stretched.
            w = surf->w;
            h = surf->h;
            SDL_FreeSurface(surf);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            ++sprite_rasters_;
        }
    }
    id = ++next_id_;
    sprite_cache_[key] = {tex, id, w, h};
    pw = w;
    ph = h;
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
    long id = 0;
    int tex_w = pw, tex_h = ph;
    SDL_Texture* tex = sprite_texture(c.sheet, c.frame, tex_w, tex_h, id);
    if (!tex) return;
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
    Copy copy;
    copy.tex = tex;
    copy.source = id;
    copy.whole = false;
    copy.src_x = src.x; copy.src_y = src.y; copy.src_w = src.w; copy.src_h = src.h;
    copy.tex_w = tex_w; copy.tex_h = tex_h;
    copy.dst_x = dst.x; copy.dst_y = dst.y; copy.dst_w = dst.w; copy.dst_h = dst.h;
    copy.angle = -c.angle;
    copy.centre_x = centre.x; copy.centre_y = centre.y;
    copy.flip = flip;
    copy.alpha = alpha_byte(c.alpha);
    copy.additive = c.additive;
    if (trace_) {
        std::ostringstream line;
        line << "sprite " << c.sheet << " " << c.frame << " " << pw << " " << ph << " " << src.x << " " << src.y << " "
             << src.w << " " << src.h << " " << dst.x << " " << dst.y << " " << dst.w << " " << dst.h << " " << -c.angle
             << " " << centre.x << " " << centre.y << " " << flip << " " << int(copy.alpha) << " "
             << (c.additive ? 1 : 0) << "\n";
        copy.trace = line.str();
    }
    add_copy(std::move(copy));
}

} // namespace vel
