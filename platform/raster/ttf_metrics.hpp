#pragma once
// Text metrics and glyph rendering from the game's font files, through SDL_ttf. Both
// backends use this, so headless layouts and the window agree to the unit.
#include <map>
#include <string>
#include <utility>
#include "platform/platform.hpp"

typedef struct _TTF_Font TTF_Font;

namespace vel {

std::string find_font_dir();   // fonts/ beside the executable, or VELMORA_FONT_DIR

class TtfMetrics : public TextMetrics {
public:
    explicit TtfMetrics(std::string font_dir = find_font_dir());
    ~TtfMetrics() override;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    double width(Font f, const std::string& s) override;
    double line_height(Font f) override;
    double ascent(Font f) override;

    // The font at `px_size` pixels of point size (for rendering at the display's scale).
    TTF_Font* font_at(Font f, int px_size);
    int canvas_size(Font f) const;

private:
    std::string dir_;
    bool ok_ = true;
    std::string error_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

} // namespace vel
