// The game's seven fonts: which installed file each one uses and its point size on the
// 1280-high canvas. The files are copied beside the executable into fonts/.
#include "assets/assets.hpp"

namespace vel::assets {

namespace {

// League Spartan carries the game's voice (captions, titles, numbers); Open Sans is the
// reading face for the longer texts (help, credits, the campaign map's titles and tasks).
// Sizes are chosen so the longest texts fit where they stand on a 720-wide canvas, with
// room to spare: "RECHARGE" in a 280-wide button (245), "GET  10  3POINTERS!" across
// the screen (about 580), "3:59 OR 97" between a watch and a gem in a button (172), a
// three-digit best score beside the chalice on a 120-wide top-row button (44).
const FontInfo font_table[] = {
    {"LeagueSpartan-Bold.otf", 50},      // usual_font: button captions, turn texts, verdicts
    {"LeagueSpartan-Bold.otf", 64},      // title_font: briefings, screen titles, "VELMORA"
    {"LeagueSpartan-SemiBold.otf", 36},  // small_font: score display, counts, records
    {"LeagueSpartan-Bold.otf", 34},      // smallest_font: best score on the extras button
    {"LeagueSpartan-Bold.otf", 26},      // smallestest_font: the same once it has 3 digits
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

namespace vel {

const char* font_name(Font f) {
    static const char* names[] = {"usual_font", "title_font", "small_font", "smallest_font",
                                  "smallestest_font", "mission_font", "instructions_font"};
    int i = static_cast<int>(f);
    return i >= 0 && i < static_cast<int>(Font::count) ? names[i] : "?";
}

} // namespace vel
