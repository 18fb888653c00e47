/*
 * Opens the game's fonts through SDL_ttf and measures text with them. Each pair of font and pixel
 * size is opened once by font_at and kept in fonts_, which owns it until the destructor. The
 * measuring methods ask for the font at its canvas size, so their results are in canvas units.
 */
#include "platform/raster/ttf_metrics.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "assets/assets.hpp"

namespace vel {

std::string find_font_dir() {
    // The variable wins outright: its folder is not searched for a font first.
    if (const char* env = std::getenv("VELMORA_FONT_DIR")) return env;
    namespace fs = std::filesystem;
    std::string base;
    if (char* b = SDL_GetBasePath()) { base = b; SDL_free(b); }
    for (const std::string& cand : {base + "fonts", base + "../share/velmora/fonts"})
        if (fs::exists(fs::path(cand) / assets::font_info(Font::usual_font).file)) return cand;
    // With no font found, a folder is still returned, so that the constructor's error can name the
    // path it tried.
    return base + "fonts";
}

TtfMetrics::TtfMetrics(std::string font_dir) : dir_(std::move(font_dir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        ok_ = false;
        error_ = TTF_GetError();
        return;
    }
    // Opening every font here reports a missing file at start, through ok() and error(), instead
    // of at the first text drawn.
    for (int i = 0; i < static_cast<int>(Font::count); ++i) {
        if (!font_at(static_cast<Font>(i), canvas_size(static_cast<Font>(i)))) {
            ok_ = false;
            error_ = "cannot open font " + dir_ + "/" + assets::font_info(static_cast<Font>(i)).file;
            return;
        }
    }
}

TtfMetrics::~TtfMetrics() {
    for (auto& [k, f] : fonts_) if (f) TTF_CloseFont(f);
}

int TtfMetrics::canvas_size(Font f) const {
    return static_cast<int>(std::lround(assets::font_info(f).size));
}

TTF_Font* TtfMetrics::font_at(Font f, int px) {
    px = std::max(1, px);
    auto key = std::make_pair(static_cast<int>(f), px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = dir_ + "/" + assets::font_info(f).file;
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    // A failed open is kept as null too, so the file is not tried again at each call; callers must
    // check for null.
    fonts_[key] = font;
    return font;
}

double TtfMetrics::width(Font f, const std::string& s) {
    if (s.empty()) return 0;
    TTF_Font* font = font_at(f, canvas_size(f));
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

double TtfMetrics::line_height(Font f) {
    TTF_Font* font = font_at(f, canvas_size(f));
    return font ? TTF_FontHeight(font) : 0;
}

double TtfMetrics::ascent(Font f) {
    TTF_Font* font = font_at(f, canvas_size(f));
    return font ? TTF_FontAscent(font) : 0;
}

} // namespace vel
