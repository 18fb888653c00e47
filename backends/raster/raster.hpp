#pragma once
// Rasterises a display list onto an SDL renderer: the window's, or a software renderer
// for headless screenshots. Sprites are rasterised from their SVG at the display's real
// pixel size and cached; texts are rendered at the display's scale and cached.
#include <list>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include "platform/display_list.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace vel {

class TtfMetrics;

class Rasterizer {
public:
    Rasterizer(SDL_Renderer* r, TtfMetrics& metrics);
    ~Rasterizer();
    void render(const DisplayList& list);
    void release_textures();   // drop every cached texture (end of a screen)
    int sprite_rasterisations() const { return sprite_rasters_; }
    // While set, every drawing call of a frame is also written out as a line, in pixels, as
    // the renderer is given it (for the benchmarks' bare program, which draws the same).
    void set_trace(std::ostream* out) { trace_ = out; }

private:
    struct PixelRect { int x1, y1, x2, y2; };
    static PixelRect pixels(const DrawCmd& c, double sx, double sy);
    void rect(const DrawCmd& c, double sx, double sy);
    void text(const DrawCmd& c, double sx, double sy);
    void sprite(const DrawCmd& c, double sx, double sy);
    SDL_Texture* text_texture(Font f, int px, const std::string& s, int& w, int& h);
    SDL_Texture* sprite_texture(int sheet, int frame, int pw, int ph);

    SDL_Renderer* r_;
    TtfMetrics& metrics_;
    struct TextEntry { SDL_Texture* tex; int w, h; long last_used; };
    std::map<std::tuple<int, int, std::string>, TextEntry> text_cache_;
    std::map<std::tuple<int, int, int, int>, SDL_Texture*> sprite_cache_;
    SDL_Texture* surface_ = nullptr;   // the intermediate full-screen surface
    int surface_w_ = 0, surface_h_ = 0;
    long frame_ = 0;
    int sprite_rasters_ = 0;
    int blend_ = 0;   // the renderer's draw blend mode as last set
    std::ostream* trace_ = nullptr;
};

} // namespace vel
