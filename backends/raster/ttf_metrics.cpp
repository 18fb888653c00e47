/*
 * Finds the font files, opens them through SDL_ttf and measures text with them. The constructor
 * settles a path for each font before any is opened, and a missing file, a failed SDL_ttf start or
 * an unopenable usual font clears the ok flag and leaves a message. After that, the measuring
 * methods go through one cache of open fonts, keyed by font and pixel size, and measure at the
 * canvas size. Text widths have a further cache of their own.
 */
#include "backends/raster/ttf_metrics.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "assets/assets.hpp"

namespace vel {

std::vector<std::string> font_search_dirs() {
    // A non-empty override replaces the whole list, so neither the bundled nor the system
    // directories are then tried.
    if (const char* env = std::getenv("VELMORA_FONT_DIR"); env && *env) return {env};
    std::string base;
    if (char* b = SDL_GetBasePath()) { base = b; SDL_free(b); }
    std::vector<std::string> dirs{base + "fonts", base + "../share/velmora/fonts"};
#ifdef VELMORA_SYSTEM_FONT_DIRS
    const std::string system = VELMORA_SYSTEM_FONT_DIRS;
    // Empty parts are skipped: "/a::/b" gives "/a", nothing for start 3, then "/b". The last part
    // sets start past the size, which ends the loop.
    for (size_t start = 0; start <= system.size();) {
        size_t end = system.find(':', start);
        if (end == std::string::npos) end = system.size();
        if (end > start) dirs.push_back(system.substr(start, end - start));
        start = end + 1;
    }
#endif
    return dirs;
}

TtfMetrics::TtfMetrics(std::string font_dir) : TtfMetrics(std::vector<std::string>{std::move(font_dir)}) {}

TtfMetrics::TtfMetrics(const std::vector<std::string>& dirs) {
    namespace fs = std::filesystem;
    for (int i = 0; i < static_cast<int>(Font::count); ++i) {
        const std::string file = assets::font_info(static_cast<Font>(i)).file;
        for (const std::string& dir : dirs) {
            std::error_code ec;
            // The error_code overload makes an unreadable directory count as a miss instead of
            // throwing; the earliest directory holding the file wins.
            if (fs::is_regular_file(fs::path(dir) / file, ec)) {
                paths_[i] = (fs::path(dir) / file).string();
                break;
            }
        }
        if (paths_[i].empty()) {
            ok_ = false;
            error_ = "cannot find font " + file + " in";
            for (const std::string& dir : dirs) error_ += " " + dir;
            return;
        }
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        ok_ = false;
        error_ = TTF_GetError();
        return;
    }
    // Each font is opened when first used (the title screen needs three of the seven); the
    // usual one at once, which tells whether they open at all.
    if (!font_at(Font::usual_font, canvas_size(Font::usual_font))) {
        ok_ = false;
        error_ = "cannot open font " + font_file(Font::usual_font) + ": " + TTF_GetError();
    }
}

TtfMetrics::~TtfMetrics() {
    // A failed open is kept as a null entry, hence the test.
    for (auto& [k, f] : fonts_) if (f) TTF_CloseFont(f);
}

int TtfMetrics::canvas_size(Font f) const {
    return static_cast<int>(std::lround(assets::font_info(f).size));
}

std::string TtfMetrics::font_file(Font f) const { return paths_[static_cast<size_t>(f)]; }

TTF_Font* TtfMetrics::font_at(Font f, int px) {
    px = std::max(1, px);
    auto key = std::make_pair(static_cast<int>(f), px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(paths_[static_cast<int>(f)].c_str(), px);
    // Stored even when null, so a font that failed to open is not tried again at that size.
    fonts_[key] = font;
    return font;
}

double TtfMetrics::width(Font f, const std::string& s) {
    if (s.empty()) return 0;
    const auto fi = static_cast<size_t>(f);
    if (fi >= widths_.size()) return 0;
    Widths& known = widths_[fi];
    if (auto it = known.fresh.find(s); it != known.fresh.end()) return it->second;
    double w = 0;
    if (auto it = known.older.find(s); it != known.older.end()) {
        w = it->second;
    } else {
        TTF_Font* font = font_at(f, canvas_size(f));
        int pw = 0, ph = 0;
        // A failure returns 0 without being cached as a width.
        if (!font || TTF_SizeUTF8(font, s.c_str(), &pw, &ph) != 0) return 0;
        w = pw;
    }
    // Two generations bound the cache: a full fresh map becomes the older one, whose previous
    // entries are dropped. A width found in older is put back into fresh, so text still in use
    // survives the swap.
    if (known.fresh.size() >= kWidthsKept) {
        known.older.swap(known.fresh);
        known.fresh.clear();
    }
    known.fresh.emplace(s, w);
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
