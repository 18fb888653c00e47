// The game's seven fonts: which installed file each one uses and its point size on the
// 1280-high canvas. The files are copied beside the executable into fonts/.
#include "assets/assets.hpp"

namespace vel::assets {

namespace {

// League Spartan carries the game's voice (captions, titles, numbers); Open Sans is the
// reading face for the longer texts (help, credits, the campaign map's boxes).
const FontInfo font_table[] = {
    {"LeagueSpartan-Bold.otf", 52},      // usual_font: button captions, turn texts, verdicts
    {"LeagueSpartan-Bold.otf", 56},      // title_font: briefings, screen titles, "VELMORA"
    {"LeagueSpartan-SemiBold.otf", 38},  // small_font: score display, counts, records
    {"LeagueSpartan-Bold.otf", 34},      // smallest_font: best score on the extras button
    {"LeagueSpartan-Bold.otf", 28},      // smallestest_font: the same once it has 3 digits
    {"OpenSans-Semibold.ttf", 36},       // mission_font: campaign map titles and tasks, help
    {"OpenSans-Regular.ttf", 26},        // instructions_font: credits, version, watermark
};

static_assert(sizeof(font_table) / sizeof(font_table[0]) == static_cast<int>(Font::count));

} // namespace

const FontInfo& font_info(Font f) {
    int i = static_cast<int>(f);
    if (i < 0 || i >= static_cast<int>(Font::count)) i = 0;
    return font_table[i];
}

} // namespace vel::assets
