#pragma once
// Text metrics and glyph rendering from the game's font files, through SDL_ttf. Both
// backends use this, so headless layouts and the window agree to the unit.
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/platform.hpp"

typedef struct _TTF_Font TTF_Font;

namespace vel {

// Where the font files are looked for, in order, each file on its own: fonts/ beside the
// executable (the build folder), ../share/velmora/fonts from there (a `cmake --install`
// prefix), then the folders of Debian's font packages (the Debian package, which ships no
// copies). VELMORA_FONT_DIR in the environment replaces the whole list with one folder.
std::vector<std::string> font_search_dirs();

class TtfMetrics : public TextMetrics {
public:
    // Each font is opened from the first folder that holds its file.
    explicit TtfMetrics(const std::vector<std::string>& dirs = font_search_dirs());
    explicit TtfMetrics(std::string font_dir);
    ~TtfMetrics() override;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    double width(Font f, const std::string& s) override;
    double line_height(Font f) override;
    double ascent(Font f) override;

    // The font at `px_size` pixels of point size (for rendering at the display's scale).
    TTF_Font* font_at(Font f, int px_size);
    int canvas_size(Font f) const;
    std::string font_file(Font f) const;   // the path of the font's file

private:
    std::array<std::string, static_cast<size_t>(Font::count)> paths_;
    // Widths measured lately, per font: a text drawn every frame is measured once. A counting
    // number makes a new text each frame, so the texts of the older half are let go once the
    // newer half is full.
    struct Widths {
        std::unordered_map<std::string, double> fresh, older;
    };
    static constexpr size_t kWidthsKept = 1024;
    std::array<Widths, static_cast<size_t>(Font::count)> widths_;
    bool ok_ = true;
    std::string error_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

} // namespace vel
