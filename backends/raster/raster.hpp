#pragma once
// Rasterises a display list onto an SDL renderer: the window's, or a software renderer
// for headless screenshots. Sprites are rasterised from their SVG at the display's real
// pixel size and cached; texts are rendered at the display's scale and cached. On SDL's
// software renderer, whose blending is known to the pixel, a frame's calls go through the
// pass of fold.hpp, and a text or sprite standing over one flat colour is copied from the
// pixels it made there: the same picture with less blending. Where the target keeps its pixels
// from one frame to the next, only the boxes where the frame's calls differ from the last
// frame's drawn there are drawn again (damage.hpp): a frame like the last draws nothing.
#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>
#include "backends/raster/damage.hpp"
#include "backends/raster/fold.hpp"
#include "platform/display_list.hpp"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace vel {

class TtfMetrics;

class Rasterizer {
public:
    // `surface_format`: the pixel format of what the renderer draws onto when it is neither a
    // window's nor a texture's (a software renderer made over a surface); 0 when unknown.
    Rasterizer(SDL_Renderer* r, TtfMetrics& metrics, std::uint32_t surface_format = 0);
    ~Rasterizer();
    void render(const DisplayList& list);
    void release_textures();   // drop every cached texture (end of a screen)
    int sprite_rasterisations() const { return sprite_rasters_; }
    int composites_made() const { return composites_made_; }
    // The copies and translucent fills the rasteriser has blended itself, not SDL's blitter.
    int blended_here() const { return blended_here_; }
    // While set, every drawing call of a frame is also written out as a line, in pixels, as
    // the renderer is given it (for the benchmarks' bare program, which draws the same).
    void set_trace(std::ostream* out) { trace_ = out; }
    // Whether the last frame was drawn with its covers and translucent fills folded (the
    // renderer's blending known, a target of 8 bits a channel, the port drawn unscaled).
    bool folded() const { return folded_; }
    // The pixels the last frame drew: the whole port, the boxes where it differed from the
    // frame before it on the same target, or none.
    long long redrawn_area() const { return redrawn_area_; }
    // The next frame draws every pixel: for a caller that has drawn onto the target itself.
    void forget_drawn();

private:
    struct PixelRect { int x1, y1, x2, y2; };
    // A copy over one flat colour, as the pixels of its box read back from the frame just
    // after it was drawn there: then copied unblended in its place for as long as the same
    // copy is drawn in the same place over the same colour.
    using CompositeKey = std::array<std::int64_t, 22>;
    struct Composite { SDL_Texture* tex = nullptr; long id = 0; long last_used = 0; long returning_px = 0; };
    // What the composites made on a return may hold between them (a pulse's rounds of the top
    // row's icon: about 180,000 pixels); 0 makes composites only of what stands still.
    static constexpr long kReturningPx = 1024 * 1024 / 4;
    // A texture's pixels, as ARGB.
    struct TexturePixels { std::vector<std::uint32_t> argb; int w = 0, h = 0; long last_used = 0; };
    // A texture drawn as a text line or a sprite: the renderer's arguments.
    struct Copy {
        SDL_Texture* tex = nullptr;
        bool whole = true;
        int src_x = 0, src_y = 0, src_w = 0, src_h = 0;
        int tex_w = 0, tex_h = 0;
        float dst_x = 0, dst_y = 0, dst_w = 0, dst_h = 0;
        double angle = 0;
        float centre_x = 0, centre_y = 0;
        int flip = 0;
        Color mod;
        std::uint8_t alpha = 255;
        bool additive = false;
        bool opaque = false;   // drawn unblended (a composite)
        Composite* capture = nullptr;   // read back into this once drawn
        const TexturePixels* own = nullptr;   // drawn by the rasteriser itself, from these
        Box capture_box;
        long source = 0;       // the cached texture's number (never reused)
        std::string trace;     // its line of the trace, while tracing
    };
    // What a target holds: the calls of the frame last drawn there in full or in part, as
    // they were folded, onto pixels of that size and format, begun with that clear.
    struct Held {
        bool valid = false;
        int w = 0, h = 0;
        std::uint32_t format = 0;
        Color ground;
        std::vector<DrawnCall> calls;
    };
    static PixelRect pixels(const DrawCmd& c, double sx, double sy);
    static bool clips_exactly(const Copy& c);
    static int watch_window(void* self, SDL_Event* e);
    void key_calls(std::vector<DrawnCall>& out) const;
    void draw_in(const std::vector<Box>& damage);
    void check_own_target();
    bool blend_here(const Box& box, Color c, std::uint8_t alpha);
    template <class Mix> int through_strip(const Box& box, Mix&& mix);
    bool drawn_here(const Copy& c) const;
    const TexturePixels* pixels_of(const Copy& c);
    bool copy_here(const Copy& c);
    void draw_copy_sdl(const Copy& c);
    void rect(const DrawCmd& c, double sx, double sy);
    void text(const DrawCmd& c, double sx, double sy);
    void sprite(const DrawCmd& c, double sx, double sy);
    void add_copy(Copy&& copy);
    void draw(const DrawCall& call);
    void draw_copy(const Copy& c);
    bool can_fold(bool to_surface, float scale_x, float scale_y, int port_w, int port_h);
    bool use_composites(int w, int h);   // true when a box is read back this frame
    void capture(Composite& comp, const Box& box);
    SDL_Texture* text_texture(Font f, int px, const std::string& s, int& w, int& h, long& id);
    // `pw` x `ph` asked; told the size the texture has.
    SDL_Texture* sprite_texture(int sheet, int frame, int& pw, int& ph, long& id);

    SDL_Renderer* r_;
    TtfMetrics& metrics_;
    struct TextEntry { SDL_Texture* tex; int w, h; long last_used; long id; };
    std::map<std::tuple<int, int, std::string>, TextEntry> text_cache_;
    struct SpriteEntry { SDL_Texture* tex; long id; int w, h; };
    std::map<std::tuple<int, int, int, int>, SpriteEntry> sprite_cache_;
    std::map<CompositeKey, Composite> composites_;
    long returning_px_ = 0;   // pixels of the composites made on a return, not at rest
    long next_id_ = 0;
    SDL_Texture* surface_ = nullptr;   // the intermediate full-screen surface
    int surface_w_ = 0, surface_h_ = 0;
    std::uint32_t surface_format_ = 0;   // the intermediate surface's pixel format
    std::uint32_t own_format_ = 0;       // what the renderer draws onto when no texture is its target
    std::uint32_t target_format_ = 0;    // what this frame is drawn onto
    bool software_ = false;              // SDL's software renderer, whose blending fold.hpp knows
    bool folded_ = false;
    long frame_ = 0;
    int sprite_rasters_ = 0;
    int composites_made_ = 0;
    int blended_here_ = 0;
    int blend_ = 0;   // the renderer's draw blend mode as last set
    FramePlan plan_;             // this frame's calls
    std::vector<Copy> copies_;   // and the copies they name
    std::ostream* trace_ = nullptr;
    // The frames drawn before: on the intermediate surface, and on the renderer's own target
    // (a window's surface, or the surface a software renderer was made over) where that keeps
    // its pixels between presents.
    Held on_surface_, on_own_;
    bool own_keeps_ = false;             // the renderer's own target keeps its pixels
    bool window_shows_surface_ = false;  // the window holds the intermediate surface as last drawn
    std::uint32_t window_id_ = 0;
    const void* own_surface_ = nullptr;  // the window's surface as last drawn onto, to tell a new one
    const void* own_pixels_ = nullptr;
    int own_w_ = 0, own_h_ = 0;
    std::atomic<bool> lost_{false};      // a window event came: its pixels may be gone
    std::atomic<bool> targets_lost_{false};   // the renderer's targets were reset: so may the surface's
    std::vector<DrawnCall> keys_;        // this frame's calls, as folded
    std::vector<Box> damage_, whole_;
    // A translucent fill of this many pixels or more is blended by the rasteriser itself, over
    // the pixels read back from the target, a strip of at most kStripPx at a time through a
    // streaming texture kept for it (what a read-back costs is paid back from about here).
    static constexpr long kBlendHerePx = 256;
    static constexpr long kStripPx = 16384;
    SDL_Texture* strip_ = nullptr;
    int strip_w_ = 0, strip_h_ = 0;
    std::uint32_t strip_format_ = 0;
    // The blend of the last such fill, a table for each channel of what it makes of a value.
    std::array<std::uint32_t, 256> mix_r_{}, mix_g_{}, mix_b_{}, mix_a_{};
    Color mix_colour_;
    int mix_alpha_ = -1;
    std::uint32_t mix_format_ = 0;
    // A copy faded, tinted or added, unturned and unscaled, of this many pixels or more is
    // drawn by the rasteriser itself, in the arithmetic of SDL's blitter for it, from its
    // texture's pixels read back once (at most kMostTexturePx of them kept, 1 MiB: a story's
    // four lines fading in hold about 100,000, and each line refused falls to SDL's blitter
    // for faded copies, at about 65 instructions a pixel).
    static constexpr long kCopyHerePx = 256;
    static constexpr long kMostTexturePx = 262144;
    std::map<long, TexturePixels> texture_pixels_;   // by the texture's number
    long texture_pixels_px_ = 0;
    Box clip_;              // what this frame's drawing is held to: the port, or a box of the damage
    bool clipped_ = false;  // held by the renderer's clip
    long long redrawn_area_ = 0;
};

} // namespace vel
