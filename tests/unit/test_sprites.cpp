// The sprite sheets: the table is whole, every frame is an SVG document that SDL2_image
// draws (only the features its rasteriser honours), every frame shows something, frames
// of a sheet differ, light and dark frames are drawn in their ink, and docs/assets.md
// copies the table faithfully.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.hpp"

using namespace vel::assets;

namespace {

struct Raster {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;   // straight (not premultiplied) RGBA, row by row
    bool ok() const { return w > 0 && h > 0; }
    const std::uint8_t* px(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    int covered(int min_alpha = 1) const {
        int n = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] >= min_alpha;
        return n;
    }
};

Raster rasterise(int sheet, int frame, double scale) {
    const SheetInfo& info = sheet_info(sheet);
    const std::string doc = sprite_svg(sheet, frame);
    Raster r;
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(info.width * scale)),
                                         static_cast<int>(std::lround(info.height * scale)));
    SDL_RWclose(rw);
    if (!s) return r;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return r;
    r.w = c->w;
    r.h = c->h;
    r.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
    for (int y = 0; y < r.h; ++y)
        std::memcpy(&r.rgba[static_cast<size_t>(y) * r.w * 4], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(r.w) * 4);
    SDL_FreeSurface(c);
    return r;
}

// The ink of a frame: 255 if every clearly drawn pixel is white, 0 if black, -1 if mixed.
int ink_of(const Raster& r) {
    bool white = false, black = false, other = false;
    for (size_t i = 0; i < r.rgba.size(); i += 4) {
        if (r.rgba[i + 3] < 64) continue;
        const int lo = std::min({r.rgba[i], r.rgba[i + 1], r.rgba[i + 2]});
        const int hi = std::max({r.rgba[i], r.rgba[i + 1], r.rgba[i + 2]});
        if (lo >= 240) white = true;
        else if (hi <= 15) black = true;
        else other = true;
    }
    if (other || (white && black)) return -1;
    return white ? 255 : 0;
}

std::string name_of(int sheet, int frame) { return std::string(sheet_info(sheet).name) + " frame " + std::to_string(frame); }

} // namespace

TEST(Sprites, TableIsWhole) {
    std::set<std::string> names;
    for (int s = 0; s < sheet_count; ++s) {
        const SheetInfo& info = sheet_info(s);
        ASSERT_NE(info.name, nullptr);
        EXPECT_TRUE(names.insert(info.name).second) << "duplicate sheet name " << info.name;
        EXPECT_GT(info.frames, 0) << info.name;
        EXPECT_GT(info.width, 0) << info.name;
        EXPECT_GT(info.height, 0) << info.name;
        EXPECT_GE(info.origin_x, 0) << info.name;
        EXPECT_LE(info.origin_x, info.width) << info.name;
        EXPECT_GE(info.origin_y, 0) << info.name;
        EXPECT_LE(info.origin_y, info.height) << info.name;
        EXPECT_EQ(sheet_by_name(info.name), s);
    }
    EXPECT_EQ(sheet_by_name("no_such_sprite"), -1);
    EXPECT_EQ(sheet_info(-1).frames, 0);
    EXPECT_EQ(sheet_info(sheet_count).frames, 0);
    EXPECT_TRUE(sprite_svg(sheet_count, 0).empty());
}

TEST(Sprites, FramesTheGameDrawsExist) {
    // The highest frame the game asks of each sheet.
    EXPECT_GE(sheet_info(chalice_sprite).frames, 17);
    EXPECT_GE(sheet_info(chalice_medium).frames, 27);
    EXPECT_GE(sheet_info(bigger_chalice).frames, 8);
    EXPECT_GE(sheet_info(boss_sprite).frames, 14);
    EXPECT_GE(sheet_info(boss_damaged).frames, 13);
    EXPECT_GE(sheet_info(mission_sprites).frames, 7);
    EXPECT_GE(sheet_info(hud_buttons).frames, 10);
    // The results screen fills the empty chalice row by row out of 105.
    EXPECT_DOUBLE_EQ(sheet_info(bigger_chalice).width, 105);
    EXPECT_DOUBLE_EQ(sheet_info(bigger_chalice).height, 105);
    // The shop's grid is built for tiles 156 wide.
    EXPECT_DOUBLE_EQ(sheet_info(lesser_button_sprite2).width, 156);
    // The title screen's row of four small buttons fits the narrowest phone canvas.
    EXPECT_LE(4 * sheet_info(small_button_sprite).width + 60, 1280.0 * 9 / 21);
    // Icon buttons stand in rows lh + 10 apart and are drawn as tall as a main button.
    EXPECT_GE(sheet_info(lesser_button_sprite).height, sheet_info(button_sprite).height);
}

TEST(Sprites, DocumentsUseOnlyWhatTheRasteriserDraws) {
    const std::regex colour_attr(R"re((fill|stroke)="([^"]*)")re");
    const std::regex hex(R"re(#[0-9a-f]{6})re");
    const std::regex element(R"re(<([a-zA-Z]+))re");
    const std::set<std::string> allowed = {"svg", "g", "path"};
    for (int s = 0; s < sheet_count; ++s) {
        const SheetInfo& info = sheet_info(s);
        for (int f = 0; f < info.frames; ++f) {
            const std::string doc = sprite_svg(s, f);
            SCOPED_TRACE(name_of(s, f));
            ASSERT_EQ(doc.rfind("<svg ", 0), 0u);
            EXPECT_NE(doc.find("viewBox=\"0 0 "), std::string::npos);
            for (auto it = std::sregex_iterator(doc.begin(), doc.end(), element); it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(allowed.count((*it)[1].str())) << "element <" << (*it)[1] << ">";
            for (auto it = std::sregex_iterator(doc.begin(), doc.end(), colour_attr); it != std::sregex_iterator();
                 ++it) {
                const std::string v = (*it)[2];
                EXPECT_TRUE(v == "none" || std::regex_match(v, hex)) << (*it)[1] << "=\"" << v << "\"";
            }
            EXPECT_EQ(doc.find("style="), std::string::npos);
            EXPECT_EQ(doc.find("url("), std::string::npos);
            EXPECT_EQ(doc.find("nan"), std::string::npos);
            EXPECT_EQ(doc.find("inf"), std::string::npos);
        }
    }
}

TEST(Sprites, EveryFrameShowsSomethingAndFramesDiffer) {
    ASSERT_EQ(SDL_Init(0), 0);
    for (int s = 0; s < sheet_count; ++s) {
        const SheetInfo& info = sheet_info(s);
        std::vector<std::vector<std::uint8_t>> seen;
        for (int f = 0; f < info.frames; ++f) {
            SCOPED_TRACE(name_of(s, f));
            const Raster r = rasterise(s, f, 2);
            ASSERT_TRUE(r.ok()) << IMG_GetError();
            EXPECT_EQ(r.w, std::lround(info.width * 2));
            EXPECT_EQ(r.h, std::lround(info.height * 2));
            const double area = static_cast<double>(r.w) * r.h;
            EXPECT_GT(r.covered(128), area * 0.02) << "almost nothing is drawn";
            EXPECT_LT(r.covered(1), area) << "the frame is a solid block";
            // A struck boss has one pose; every other frame is a picture of its own.
            if (s == boss_damaged && f % 2 == 1) continue;
            for (size_t g = 0; g < seen.size(); ++g) {
                if (s == boss_damaged && g % 2 == 1) continue;
                EXPECT_NE(seen[g], r.rgba) << "looks the same as frame " << g;
            }
            seen.push_back(r.rgba);
        }
    }
}

TEST(Sprites, StruckBossKeepsOnePoseForBothFrames) {
    for (int k = 0; k < 7; ++k) EXPECT_EQ(sprite_svg(boss_damaged, 2 * k), sprite_svg(boss_damaged, 2 * k + 1));
}

TEST(Sprites, LightAndDarkFramesAreDrawnInTheirInk) {
    // (light frame, dark frame) pairs the game switches between by bar style.
    const std::vector<std::pair<int, int>> medium = {{0, 21}, {9, 12}, {10, 13}, {16, 17}, {18, 19}, {23, 24}, {25, 26}};
    for (auto [light, dark] : medium) {
        EXPECT_EQ(ink_of(rasterise(chalice_medium, light, 2)), 255) << "chalice_medium " << light;
        EXPECT_EQ(ink_of(rasterise(chalice_medium, dark, 2)), 0) << "chalice_medium " << dark;
    }
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(ink_of(rasterise(hud_buttons, f, 2)), 255) << "hud_buttons " << f;
        EXPECT_EQ(ink_of(rasterise(hud_buttons, f + 5, 2)), 0) << "hud_buttons " << f + 5;
    }
    EXPECT_EQ(ink_of(rasterise(chalice_sprite, 5, 2)), 255);
    EXPECT_EQ(ink_of(rasterise(chalice_sprite, 8, 2)), 0);
    // Everything else that the game draws over its scheme colours is white.
    for (int f : {0, 9, 10, 11, 12, 13, 15, 16})
        EXPECT_EQ(ink_of(rasterise(chalice_sprite, f, 2)), 255) << "chalice_sprite " << f;
    for (int f : {0, 4, 5, 7}) EXPECT_EQ(ink_of(rasterise(bigger_chalice, f, 2)), 255) << "bigger_chalice " << f;
    for (int s : {currency_sprite, sprite3, question_sprite, watch_sprite, gem_particle, target_particle,
                  falling_gem_sprite, boss_sprite, boss_damaged, mission_sprites})
        for (int f = 0; f < sheet_info(s).frames; ++f) EXPECT_EQ(ink_of(rasterise(s, f, 2)), 255) << name_of(s, f);
}

TEST(Sprites, EmptyAndFullMissionChalicesShareOneSilhouette) {
    // The results screen draws the lower part of frame 5 over frame 7 as the cup fills.
    const Raster full = rasterise(bigger_chalice, 5, 1), empty = rasterise(bigger_chalice, 7, 1);
    ASSERT_TRUE(full.ok() && empty.ok());
    auto box = [](const Raster& r) {
        int x0 = r.w, y0 = r.h, x1 = -1, y1 = -1;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (r.px(x, y)[3] >= 128) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        return std::vector<int>{x0, y0, x1, y1};
    };
    const auto a = box(full), b = box(empty);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1) << "edge " << i;
    // The bottom 4 rows, which always stay the empty cup, hold no part of the picture.
    for (int y = 101; y < 105; ++y)
        for (int x = 0; x < full.w; ++x) EXPECT_EQ(full.px(x, y)[3], 0) << x << "," << y;
    // The full cup is the brighter: more of it is opaque.
    EXPECT_GT(full.covered(200), empty.covered(200));
}

TEST(Sprites, FramesOutsideTheSheetWrapAround) {
    EXPECT_EQ(sprite_svg(chalice_medium, 27), sprite_svg(chalice_medium, 0));
    EXPECT_EQ(sprite_svg(chalice_medium, -1), sprite_svg(chalice_medium, 26));
}

TEST(Sprites, DocumentedTableMatchesTheSheets) {
    // docs/assets.md copies the table for readers; a size changed here must be changed there.
    std::ifstream doc(std::string(VELMORA_TEST_DIR) + "/../docs/assets.md");
    ASSERT_TRUE(doc) << "docs/assets.md is missing";
    const std::regex row(R"re(^\| `([a-z0-9_]+)` \| (\d+) \| ([\d.]+) x ([\d.]+) \| ([\d.]+), ([\d.]+) \|)re");
    std::set<std::string> documented;
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int s = sheet_by_name(m[1]);
        ASSERT_GE(s, 0) << "docs name an unknown sheet " << m[1];
        const SheetInfo& info = sheet_info(s);
        SCOPED_TRACE(info.name);
        EXPECT_EQ(std::stoi(m[2]), info.frames);
        EXPECT_DOUBLE_EQ(std::stod(m[3]), info.width);
        EXPECT_DOUBLE_EQ(std::stod(m[4]), info.height);
        EXPECT_DOUBLE_EQ(std::stod(m[5]), info.origin_x);
        EXPECT_DOUBLE_EQ(std::stod(m[6]), info.origin_y);
        documented.insert(m[1]);
    }
    EXPECT_EQ(documented.size(), static_cast<size_t>(sheet_count)) << "a sheet is missing from the table";
}
