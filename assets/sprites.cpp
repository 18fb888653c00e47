// The sprite table: every sheet's frames, size and origin, and the picture of each frame.
//
// The pictures are SVG files in assets/sprites/, one per drawing, drawn in white in a design
// box (100 x 100 for icons, 200 x 200 for bosses). A frame names its drawing, fits it into
// the frame, and may ask for it in black: the dark bar style's details are the same
// drawings in black ink. Sizes are canvas units of the 1280-high canvas; the game's layout
// is built on them (the button column, the top row, the icon rows), so change them with care
// and keep docs/assets.md in step.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "assets/assets.hpp"
#include "assets/sprite_files.hpp"

namespace vel::assets {

namespace {

// Sizes and origins. Icons that the game centres on a point have their origin in the middle;
// icons and buttons that it places by their top-left corner have it there; the flag turns
// about the foot of its pole.
const std::array<SheetInfo, sheet_count> kSheets = {{
    {"chalice_sprite", 17, 36, 32, 0, 0},
    {"chalice_medium", 27, 64, 64, 32, 32},
    {"bigger_chalice", 8, 105, 105, 52.5, 52.5},
    {"boss_sprite", 14, 200, 200, 100, 100},
    {"boss_damaged", 14, 200, 200, 100, 100},
    {"currency_sprite", 1, 60, 60, 30, 30},
    {"sprite3", 1, 44, 66, 4, 66},
    {"question_sprite", 1, 30, 36, 15, 18},
    {"watch_sprite", 1, 34, 34, 17, 17},
    {"mission_sprites", 7, 60, 60, 30, 30},
    {"hud_buttons", 10, 70, 70, 0, 0},
    // Main buttons: GO, STOP, NEXT, RESTART, BACK, STRIKE, PLAY.
    {"button_sprite", 1, 280, 110, 0, 0},
    // The STORY button's bracket is measured from this one, so it is as wide as a main
    // button: the bracket then starts right at the button's edge.
    {"button_sprite_wider", 1, 280, 110, 0, 0},
    // Icon buttons: three in a row with gaps of 10 span a main button (3 x 86 + 20 = 278),
    // and they are as tall as a main button, whose height is also their row distance.
    {"lesser_button_sprite", 1, 86, 110, 0, 0},
    // The shop's tiles: 156 wide (the grid), four rows of 180 with gaps of 30 below the title.
    {"lesser_button_sprite2", 1, 156, 180, 0, 0},
    // The top row holds four of these with three gaps of 20: 540 units, which still fits the
    // narrowest portrait canvas of a phone (1280 x 9 / 21 = 548).
    {"small_button_sprite", 1, 120, 100, 0, 0},
    {"gem_particle", 1, 40, 34, 20, 17},
    {"target_particle", 1, 30, 30, 15, 15},
    {"falling_gem_sprite", 1, 64, 54, 32, 27},
}};

struct Frame {
    const char* drawing;   // file name in assets/sprites/, without ".svg"
    bool dark;             // drawn in black, for the dark bar style
};

// Small icons of the score display, the gem counts and the lives row (placed by their
// top-left corner).
const Frame kChaliceSprite[17] = {
    {"chalice", false},          // 0  classic score
    {"chalice", true},           // 1  classic score, dark
    {"chalice_crowned", false},  // 2  best score
    {"chalice_crowned", true},   // 3  best score, dark
    {"star", false},             // 4  specials
    {"gem", false},              // 5  gem
    {"watch", false},            // 6  lives clock
    {"lightning", false},        // 7  energy
    {"gem", true},               // 8  gem, dark
    {"battery_3", false},        // 9  energy gauge: full
    {"battery_2", false},        // 10 energy gauge: two thirds
    {"battery_1", false},        // 11 energy gauge: one third
    {"battery_0", false},        // 12 energy gauge: empty
    {"target", false},           // 13 mission target
    {"target", true},            // 14 mission target, dark
    {"heart", false},            // 15 a life held
    {"heart_empty", false},      // 16 a life spent
};

// Icons of the icon buttons and the top-row buttons; the dark ones for bar style 1.
const Frame kChaliceMedium[27] = {
    {"chalice", false},      // 0  leaderboards; the best score on the extras button
    {"medal", false},        // 1  achievements
    {"share", false},        // 2  share a result
    {"medal", true},         // 3  achievements, dark
    {"share", true},         // 4  share, dark
    {"profile", false},      // 5  the author's social page
    {"profile", true},       // 6  the author's page, dark
    {"moon", false},         // 7  Tessalune, the maker's other game
    {"moon", true},          // 8  Tessalune, dark
    {"bag", false},          // 9  shop
    {"bar_railed", false},   // 10 bar style switch, showing style 0 (railed)
    {"bar_flat", false},     // 11 the flat bar, light
    {"bag", true},           // 12 shop, dark
    {"bar_flat", true},      // 13 bar style switch, showing style 1 (flat), dark
    {"bar_railed", true},    // 14 the railed bar, dark
    {"map", true},           // 15 campaign map, dark
    {"speaker_1", false},    // 16 sound mode 1: sounds only
    {"speaker_1", true},     // 17 sound mode 1, dark
    {"speaker_2", false},    // 18 sound mode 2: music and sounds
    {"speaker_2", true},     // 19 sound mode 2, dark
    {"mail", false},         // 20 feedback mail
    {"chalice", true},       // 21 the best score on the extras button, dark
    {"map", false},          // 22 back to the campaign map (after a lost mission)
    {"speaker_0", false},    // 23 sound mode 0: silent
    {"speaker_0", true},     // 24 sound mode 0, dark
    {"help", false},         // 25 help
    {"help", true},          // 26 help, dark
};

// The results screen's chalices. Frames 5 (full) and 7 (empty) share one silhouette, so
// that the lower part of 5 drawn over 7 reads as the cup filling up.
const Frame kBiggerChalice[8] = {
    {"chalice", false},          // 0 score
    {"chalice", true},           // 1 score, dark
    {"chalice_outline", true},   // 2 empty, dark
    {"chalice_crowned", true},   // 3 best score, dark
    {"chalice_crowned", false},  // 4 best score
    {"chalice_filled", false},   // 5 mission target, and the filling
    {"chalice_filled", true},    // 6 mission target, dark
    {"chalice_outline", false},  // 7 the empty mission chalice
};

// The campaign map's stats (5 the target, 6 the power); before them one per mission type.
const Frame kMissionSprites[7] = {
    {"chalice", false},    // 0 score
    {"heart", false},      // 1 survive
    {"star", false},       // 2 specials
    {"badge_3", false},    // 3 3-pointers
    {"badge_2", false},    // 4 2-pointers
    {"target", false},     // 5 target
    {"lightning", false},  // 6 power
};

// Corner icons: the sound modes 0 to 2, the leave icon and its armed look; then the same
// five in black, 5 frames further on, for bar style 1.
const Frame kHudButtons[10] = {
    {"speaker_0", false}, {"speaker_1", false}, {"speaker_2", false}, {"restart", false}, {"restart_armed", false},
    {"speaker_0", true},  {"speaker_1", true},  {"speaker_2", true},  {"restart", true},  {"restart_armed", true},
};

// The seven bosses in campaign order; each has two poses and a struck look.
const char* const kBosses[7] = {"lenalpha", "steelo", "kornator", "brestagnator", "androidy", "cyberdark", "goromega"};

// How much of the frame's smaller side a drawing's design box takes.
double fraction_of(int sheet) {
    switch (sheet) {
    case chalice_medium: return 0.88;
    case bigger_chalice: return 0.96;
    case mission_sprites: return 0.9;
    case hud_buttons: return 0.8;
    case boss_sprite:
    case boss_damaged: return 0.92;
    default: return 1.0;
    }
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

const SpriteFile* find_file(std::string_view name) {
    for (int i = 0; i < sprite_file_count; ++i)
        if (name == sprite_files[i].name) return &sprite_files[i];
    return nullptr;
}

// A drawing fitted into a frame of w x h: its shapes moved and scaled, in white or black.
std::string frame_svg(std::string_view drawing, double w, double h, double fraction, bool dark) {
    const SpriteFile* file = find_file(drawing);
    if (!file) return {};
    const std::string_view doc = file->svg;
    // The design box from the file's viewBox, the shapes from between its <svg> tags.
    double vx = 0, vy = 0, vw = 0, vh = 0;
    const size_t vb = doc.find("viewBox=\"");
    if (vb == std::string_view::npos ||
        std::sscanf(std::string(doc.substr(vb + 9, 64)).c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) != 4 ||
        vw <= 0 || vh <= 0)
        return {};
    const size_t open = doc.find('>', doc.find("<svg"));
    const size_t close = doc.rfind("</svg>");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    std::string body(doc.substr(open + 1, close - open - 1));
    if (dark)
        for (size_t at = body.find("#ffffff"); at != std::string::npos; at = body.find("#ffffff", at + 7))
            body.replace(at, 7, "#000000");
    const double s = std::min(w / vw, h / vh) * fraction;
    const std::string place = "translate(" + num((w - vw * s) / 2 - vx * s) + " " + num((h - vh * s) / 2 - vy * s) +
                              ") scale(" + num(s) + ")";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w) + "\" height=\"" + num(h) +
           "\" viewBox=\"0 0 " + num(w) + " " + num(h) + "\"><g transform=\"" + place + "\">" + body + "</g></svg>";
}

// A button's frame: the white border that the game draws round a button's face.
std::string button_frame(const SheetInfo& s) {
    const std::string w = num(s.width), h = num(s.height), iw = num(s.width - 5), ih = num(s.height - 5);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\"><path d=\"M0 0 H" + w + " V" + h + " H0 Z M5 5 V" + ih + " H" + iw +
           " V5 Z\" fill=\"#ffffff\" fill-rule=\"evenodd\"/></svg>";
}

} // namespace

const SheetInfo& sheet_info(int sheet) {
    static const SheetInfo none{"", 0, 0, 0, 0, 0};
    if (sheet < 0 || sheet >= sheet_count) return none;
    return kSheets[static_cast<size_t>(sheet)];
}

int sheet_by_name(const std::string& name) {
    for (int i = 0; i < sheet_count; ++i)
        if (name == kSheets[static_cast<size_t>(i)].name) return i;
    return -1;
}

std::string sprite_svg(int sheet, int frame) {
    const SheetInfo& s = sheet_info(sheet);
    if (s.frames == 0) return {};
    frame = ((frame % s.frames) + s.frames) % s.frames;   // frames wrap around, as image indices do
    const double fr = fraction_of(sheet);
    auto from = [&](const Frame& f) { return frame_svg(f.drawing, s.width, s.height, fr, f.dark); };
    switch (sheet) {
    case chalice_sprite: return from(kChaliceSprite[frame]);
    case chalice_medium: return from(kChaliceMedium[frame]);
    case bigger_chalice: return from(kBiggerChalice[frame]);
    case mission_sprites: return from(kMissionSprites[frame]);
    case hud_buttons: return from(kHudButtons[frame]);
    case currency_sprite:
    case gem_particle:
    case falling_gem_sprite: return from({"gem", false});
    case target_particle: return from({"sparkle", false});
    case question_sprite: return from({"question", false});
    case watch_sprite: return from({"watch", false});
    case sprite3: return from({"flag", false});
    case boss_sprite:
    case boss_damaged: {
        // boss_sprite: frames 2k and 2k + 1 are the two poses of boss k; boss_damaged: both
        // frames of a boss are its struck look.
        const std::string name = std::string("boss_") + kBosses[frame / 2] +
                                 (sheet == boss_damaged ? "_struck" : frame % 2 ? "_1" : "_0");
        return frame_svg(name, s.width, s.height, fr, false);
    }
    default: return button_frame(s);
    }
}

} // namespace vel::assets
