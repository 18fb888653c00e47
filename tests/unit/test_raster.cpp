// The rasteriser fills opaque rectangles without blending and starts a frame with a clear in
// the colour of its last opaque rectangle over the whole frame, skipping what lies under it;
// it draws translucent fills over one flat colour opaque, folds covers into what lies beneath
// them and copies what lies over a flat colour from composites. The picture is the one the
// plain way draws (a black clear, then every call blended in order), pixel for pixel, on the
// display and through the intermediate surface.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "assets/assets.hpp"
#include "backends/raster/raster.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace vel {
namespace {

// Compares the rasteriser's picture with one drawn by bare SDL calls, and checks how the font
// folder is examined at start. Each list of Fill values goes two ways: through rect_cmd into a
// display list for the Rasterizer, and straight to the_plain_way, which serves as the reference.
// Both draw on a surface of this size and hand back its pixels as a vector, so the two can be
// compared one by one. Work that leaves no mark in the picture is checked through the rasteriser's
// own counter.
constexpr int kW = 720, kH = 1280;

struct Fill { double x1, y1, x2, y2; Color c; double alpha; };

DrawCmd rect_cmd(const Fill& f) {
    DrawCmd c;
    c.type = DrawCmd::Type::Rect;
    c.x1 = f.x1; c.y1 = f.y1; c.x2 = f.x2; c.y2 = f.y2;
    c.color = f.c;
    c.alpha = f.alpha;
    return c;
}

// Copies the pixels out so that they outlive the surface. A row may be longer in memory than its
// visible pixels, so rows are stepped by the pitch, given in bytes and divided by 4 for 32-bit
// pixels.
std::vector<Uint32> pixels_of(SDL_Surface* s) {
    std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out[static_cast<size_t>(y) * kW + x] = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return out;
}

std::vector<Uint32> by_the_rasteriser(TtfMetrics& metrics, const std::vector<DrawCmd>& cmds, bool app_surface) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        // The inner block ends the rasteriser before its renderer is destroyed, because SDL
        // textures die with the renderer that made them.
        Rasterizer raster(r, metrics);
        DisplayList list;
        list.cmds = cmds;
        list.view = View{kW, kH, kW, kH};
        list.app_surface = app_surface;
        raster.render(list);
    }
    // SDL may hold drawing commands back until the renderer is presented, so this must come before
    // the pixels are read.
    SDL_RenderPresent(r);
    auto out = pixels_of(s);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

std::vector<Uint32> the_plain_way(const std::vector<Fill>& fills) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const Fill& f : fills) {
        // Sorts the corners and rounds each edge to a whole pixel. The right and lower edges are
        // exclusive: 60 to 660 fills columns 60 to 659.
        const int x1 = static_cast<int>(std::lround(std::min(f.x1, f.x2))), x2 = static_cast<int>(std::lround(std::max(f.x1, f.x2)));
        const int y1 = static_cast<int>(std::lround(std::min(f.y1, f.y2))), y2 = static_cast<int>(std::lround(std::max(f.y1, f.y2)));
        if (x2 <= x1 || y2 <= y1) continue;
        // Opacity becomes a byte here, which settles the edge cases: 0.999 x 255 = 254.7 rounds to
        // 255, fully opaque, while 0.001 x 255 = 0.26 rounds to 0 and shows nothing.
        SDL_SetRenderDrawColor(r, f.c.r, f.c.g, f.c.b, static_cast<Uint8>(std::lround(std::clamp(f.alpha, 0.0, 1.0) * 255)));
        SDL_Rect rc{x1, y1, x2 - x1, y2 - y1};
        SDL_RenderFillRect(r, &rc);
    }
    SDL_RenderPresent(r);
    auto out = pixels_of(s);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

TEST(Raster, OpaqueFillsAndTheClearDrawThePlainPicture) {
    // No SDL subsystem is needed, since the software renderer draws on a surface in memory and no
    // window is opened.
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color scheme{20, 73, 85}, white{255, 255, 255}, warm{235, 137, 33};
    const Fill background{0, 0, kW, kH, scheme, 1};
    const Fill rail{60, 621, 660, 661, white, 1}, track{70, 631, 650, 651, scheme, 1};
    struct Case { const char* what; std::vector<Fill> fills; };
    // The cases circle the conditions for a clear: full cover, full opacity, and what comes before
    // and after. A cover of width kW - 1 leaves column 719 bare, so the black beneath must still
    // show there.
    const std::vector<Case> cases = {
        {"nothing drawn: black", {}},
        {"the background, the bar, a half-faded line", {background, rail, track, {60, 662, 660, 668, white, 0.5}}},
        {"a cover fading over everything is no clear", {background, rail, track, {0, 0, kW, kH, warm, 0.4}}},
        {"an opaque cover hides all before it; what follows still blends",
         {background, rail, {0, 0, kW, kH, warm, 1}, {100, 100, 300, 300, white, 0.3}, {200, 200, 400, 400, scheme, 1}}},
        {"a pixel short of the edge is no clear", {{0, 0, kW - 1, kH, warm, 1}, rail}},
        {"as good as opaque: 0.999 rounds to full", {background, {0, 0, kW, kH, warm, 0.999}, rail}},
        {"past the edges, corners given the other way round", {{kW + 10, kH + 10, -10, -10, warm, 1}, track}},
        {"a translucent fill after an opaque one blends", {background, rail, {0, 600, kW, 700, warm, 0.6}}},
        {"at no opacity nothing shows", {background, {0, 0, kW, kH, warm, 0.001}, {100, 100, 300, 300, white, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawCmd> cmds;
        for (const Fill& f : c.fills) cmds.push_back(rect_cmd(f));
        const auto want = the_plain_way(c.fills);
        for (bool app_surface : {false, true}) {
            const auto got = by_the_rasteriser(metrics, cmds, app_surface);
            // Counts the differing pixels, so a failure prints one number instead of two vectors
            // of 921,600 values.
            size_t differ = 0;
            for (size_t i = 0; i < want.size(); ++i) differ += got[i] != want[i];
            EXPECT_EQ(differ, 0u) << (app_surface ? "through the intermediate surface" : "on the display");
        }
    }
    // What a full opaque cover hides is not drawn at all: a text and a sprite under it leave
    // no trace.
    std::vector<DrawCmd> hidden;
    DrawCmd text;
    text.type = DrawCmd::Type::Text;
    text.text = "VELMORA";
    text.x1 = 100; text.y1 = 500;
    DrawCmd sprite;
    sprite.type = DrawCmd::Type::Sprite;
    sprite.x1 = 360; sprite.y1 = 640;
    // The cover comes last and is opaque, so the expected picture consists of the cover alone.
    hidden = {rect_cmd(background), text, sprite, rect_cmd({0, 0, kW, kH, warm, 1})};
    EXPECT_EQ(by_the_rasteriser(metrics, hidden, false), the_plain_way({{0, 0, kW, kH, warm, 1}}));
    // A sprite still invisible (the first frame of its fade) is not rasterised before it shows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        Rasterizer raster(r, metrics);
        DisplayList list;
        list.view = View{kW, kH, kW, kH};
        list.app_surface = false;
        sprite.alpha = 0;
        list.cmds = {rect_cmd(background), sprite};
        raster.render(list);
        // The picture could not tell a sprite that was skipped from one prepared and drawn at zero
        // opacity, so the counter is asked. The same rasteriser then renders the sprite at 0.05,
        // and the count goes from 0 to 1.
        EXPECT_EQ(raster.sprite_rasterisations(), 0);
        list.cmds[1].alpha = 0.05;
        raster.render(list);
        EXPECT_EQ(raster.sprite_rasterisations(), 1);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Quit();
}

// A frame as drawn by the rasteriser onto a target of its own (a software renderer over a
// surface of `format`), `frames` times over with one rasteriser, so that the later frames
// draw from the composites the earlier ones left. `plain`: the rasteriser is not told the
// target's format, so it folds nothing and draws every call as it is given.
struct Drawn {
    std::vector<Uint32> pixels;
    bool folded = false;
    int composites = 0;
    int blended_here = 0;
    std::string trace;   // the last frame's calls
};

Drawn draw_frame(TtfMetrics& metrics, const DisplayList& list, Uint32 format, bool plain, int frames = 1) {
    const int w = list.view.port_w, h = list.view.port_h;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    Drawn out;
    {
        Rasterizer raster(r, metrics, plain ? 0 : format);
        std::ostringstream trace;
        for (int f = 0; f < frames; ++f) {
            if (f == frames - 1) raster.set_trace(&trace);
            raster.render(list);
        }
        out.folded = raster.folded();
        out.composites = raster.composites_made();
        out.blended_here = raster.blended_here();
        out.trace = trace.str();
    }
    SDL_RenderPresent(r);
    out.pixels.resize(static_cast<size_t>(w) * h);
    const int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes;
            Uint32 v = 0;
            for (int b = 0; b < bytes; ++b) v |= Uint32{p[b]} << (8 * b);
            out.pixels[static_cast<size_t>(y) * w + x] = v;
        }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

size_t pixels_apart(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The same, in the bits the format gives a meaning: RGB888's fourth byte is unused (a copy
// onto it from a texture with alpha may leave that alpha there, a fill leaves 0) and never
// shown: presented, or written out as a picture, a pixel is its three channels.
size_t shown_pixels_apart(const std::vector<Uint32>& a, const std::vector<Uint32>& b, Uint32 format) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am);
    const Uint32 meant = rm | gm | bm | am;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += ((a[i] ^ b[i]) & meant) != 0;
    return n;
}

// The fills of a trace drawn blended over the whole w x h frame: covers left unfolded.
int blended_covers(const std::string& trace, int w, int h) {
    std::istringstream lines(trace);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        int x = 0, y = 0, fw = 0, fh = 0, r = 0, g = 0, b = 0, a = 0;
        if (words >> kind >> x >> y >> fw >> fh >> r >> g >> b >> a && kind == "fill" && x <= 0 && y <= 0 &&
            x + fw >= w && y + fh >= h && a < 255)
            ++n;
    }
    return n;
}

int blended_fills(const std::string& trace) {
    std::istringstream lines(trace);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        int v[8] = {};
        if (words >> kind && kind == "fill" && words >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7])
            n += v[7] < 255;
    }
    return n;
}

DrawCmd text_cmd(const char* s, double x, double y, Color c, double alpha, Font f = Font::usual_font) {
    DrawCmd t;
    t.type = DrawCmd::Type::Text;
    t.text = s;
    t.font = f;
    t.x1 = x; t.y1 = y;
    t.color = c;
    t.alpha = alpha;
    return t;
}

DrawCmd sprite_cmd(int sheet, int frame, double x, double y, double alpha) {
    DrawCmd t;
    t.type = DrawCmd::Type::Sprite;
    t.sheet = sheet;
    t.frame = frame;
    t.x1 = x; t.y1 = y;
    t.alpha = alpha;
    return t;
}

// A screen of every kind of drawing the game does, in canvas units (720 x 1280): the
// background, a framed button with its caption, the top row's button frames fading over the
// background and over a face, a band across two fills, texts white and coloured, sprites
// whole, faded, added (particles, one over another), turned past the frame's right edge and
// about a point far from their middle, mirrored, in part, a text past the left edge and one
// over another.
std::vector<DrawCmd> every_kind_of_drawing() {
    const Color scheme{20, 73, 85}, white{255, 255, 255}, warm{235, 137, 33}, dark{46, 47, 47};
    std::vector<DrawCmd> d;
    d.push_back(rect_cmd({0, 0, 720, 1280, scheme, 1}));
    d.push_back(rect_cmd({220, 1088, 500, 1198, white, 1}));
    d.push_back(rect_cmd({225, 1093, 495, 1193, scheme, 1}));
    d.push_back(text_cmd("GO!", 315.5, 1124, white, 1));
    d.push_back(rect_cmd({90, 10, 210, 110, white, 0.25}));          // over the background alone
    d.push_back(rect_cmd({95, 15, 205, 105, scheme, 1}));
    d.push_back(rect_cmd({110, 30, 190, 90, white, 0.14}));          // over the face alone
    d.push_back(sprite_cmd(assets::chalice_medium, 25, 150, 60, 0.25));
    d.push_back(rect_cmd({0, 170, 720, 442, dark, 1}));
    d.push_back(rect_cmd({0, 400, 720, 480, white, 0.5}));           // across the dark band's edge
    d.push_back(text_cmd("VELMORA", 248, 546, white, 1, Font::title_font));
    d.push_back(text_cmd("Miss by one: 2 points", 40, 250, warm, 0.6, Font::mission_font));
    d.push_back(sprite_cmd(assets::currency_sprite, 0, 356.5, 1152, 1));
    d.push_back(sprite_cmd(assets::currency_sprite, 0, 420, 1152, 0.2));
    DrawCmd gem = sprite_cmd(assets::gem_particle, 0, 371.07, 1022.09, 0.93);
    gem.additive = true;
    d.push_back(gem);
    gem.x1 = 350.4;
    d.push_back(gem);
    DrawCmd boss = sprite_cmd(assets::boss_sprite, 1, 660, 1110, 1);
    boss.angle = 45;
    d.push_back(boss);
    // The flag, turned about its foot (far from its middle) each way, at places between pixels.
    for (double angle : {-150.0, -30.0, 12.5, 100.0}) {
        DrawCmd flag = sprite_cmd(assets::sprite3, 0, 300.3 + angle, 900.6, angle < 0 ? 1 : 0.7);
        flag.angle = angle;
        d.push_back(flag);
    }
    DrawCmd mirrored = sprite_cmd(assets::sprite3, 0, 476.4, 567, 1);
    mirrored.xscale = -1;
    d.push_back(mirrored);
    DrawCmd part = sprite_cmd(assets::chalice_sprite, 9, 600, 700, 0.8);
    part.part = true;
    part.part_left = 4; part.part_top = 2; part.part_w = 20; part.part_h = 25;
    d.push_back(part);
    d.push_back(text_cmd("-0", -20.5, 800, white, 0.28, Font::small_font));
    d.push_back(text_cmd("+3", 583, 846, white, 1, Font::small_font));
    d.push_back(text_cmd("+3", 590, 850, warm, 0.5, Font::small_font));
    return d;
}

DisplayList list_of(std::vector<DrawCmd> cmds, int port_w, int port_h, bool app_surface = false) {
    DisplayList list;
    list.cmds = std::move(cmds);
    list.view = View{720, 1280, port_w, port_h};
    list.app_surface = app_surface;
    return list;
}

TEST(Raster, CoversOverEveryKindOfDrawingAtEveryOpacityDrawThePlainPicture) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color cover{235, 137, 33};
    // Every opacity a byte holds, so every step of every fade the game draws (0.04 to 0.2 a
    // frame, the pulse of the top row) is among them; at half the game's display size.
    for (int a = 1; a < 255; ++a) {
        SCOPED_TRACE("cover at opacity " + std::to_string(a));
        auto cmds = every_kind_of_drawing();
        cmds.push_back(rect_cmd({0, 0, 720, 1280, cover, a / 255.0}));
        const DisplayList list = list_of(cmds, 360, 640);
        const Drawn plain = draw_frame(metrics, list, SDL_PIXELFORMAT_ARGB8888, true);
        const Drawn folded = draw_frame(metrics, list, SDL_PIXELFORMAT_ARGB8888, false, 3);
        ASSERT_FALSE(plain.folded);
        ASSERT_TRUE(folded.folded);
        EXPECT_EQ(pixels_apart(folded.pixels, plain.pixels), 0u);
        EXPECT_EQ(blended_covers(folded.trace, 360, 640), 0) << "the cover is folded, not blended over the frame";
    }
    // At the game's display size, in the window's format and through the intermediate
    // surface, with the drawing of a dialog over the cover and a fade over that: a cover
    // over a cover.
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (bool app_surface : {false, true}) {
            for (double level : {0.05, 0.5, 0.96}) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (app_surface ? " through the surface" : "") +
                             " at " + std::to_string(level));
                auto cmds = every_kind_of_drawing();
                cmds.push_back(rect_cmd({0, 0, 720, 1280, {0, 0, 0}, 0.5}));
                cmds.push_back(rect_cmd({110, 500, 610, 800, {255, 255, 255}, 1}));
                cmds.push_back(rect_cmd({120, 510, 600, 790, {20, 73, 85}, 0.9}));
                cmds.push_back(text_cmd("Leave the run?", 200, 560, {255, 255, 255}, 1));
                cmds.push_back(rect_cmd({0, 0, 720, 1280, cover, level}));
                const DisplayList list = list_of(cmds, 720, 1280, app_surface);
                const Drawn plain = draw_frame(metrics, list, format, true);
                const Drawn folded = draw_frame(metrics, list, format, false, 3);
                EXPECT_TRUE(folded.folded);
                EXPECT_EQ(pixels_apart(folded.pixels, plain.pixels), 0u);
                EXPECT_EQ(blended_covers(folded.trace, 720, 1280), 0);
                EXPECT_GT(folded.composites, 0) << "copies over a flat colour drawn from composites";
            }
        }
    }
    SDL_Quit();
}

TEST(Raster, ACompositeIsDrawnOnlyWhereItsCopyStands) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    // A faded gem and a text, drawn the same for three frames (read back, then copied from
    // the composite), then moved by less than a pixel, staying in the same box, and by more.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        Rasterizer raster(r, metrics, SDL_PIXELFORMAT_ARGB8888);
        const Color scheme{20, 73, 85};
        for (double dx : {0.0, 0.0, 0.0, 0.4, 0.4, 0.4, 7.0}) {
            SCOPED_TRACE("moved by " + std::to_string(dx));
            const auto list = list_of({rect_cmd({0, 0, kW, kH, scheme, 1}), sprite_cmd(assets::currency_sprite, 0, 300 + dx, 300, 0.3),
                                       text_cmd("NEXT", 200.2 + dx, 500, {255, 255, 255}, 1)},
                                      kW, kH);
            raster.render(list);
            const auto got = pixels_of(s);
            EXPECT_EQ(pixels_apart(got, draw_frame(metrics, list, SDL_PIXELFORMAT_ARGB8888, true).pixels), 0u);
        }
        EXPECT_GE(raster.composites_made(), 4);
        // A text read back while a fill drawn after it covers part of its box, then standing
        // alone: what lay under the covered part was drawn all the same.
        const auto text = text_cmd("NEXT", 250, 290, {255, 255, 255}, 1);
        const auto bar = rect_cmd({200, 300, 600, 400, {235, 137, 33}, 1});
        const auto back = rect_cmd({0, 0, kW, kH, scheme, 1});
        const std::vector<std::vector<DrawCmd>> frames = {{back, text, bar}, {back, text, bar}, {back, text, bar},
                                                          {back, text}, {back, text}};
        for (size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const auto list = list_of(frames[f], kW, kH);
            raster.render(list);
            EXPECT_EQ(pixels_apart(pixels_of(s), draw_frame(metrics, list, SDL_PIXELFORMAT_ARGB8888, true).pixels), 0u);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Quit();
}

TEST(Raster, WhatCannotBeFoldedIsDrawnAsItWas) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color scheme{19, 120, 121}, warm{235, 137, 33};
    // Nearly all of the frame is a sprite beneath the cover: blending it over the patch would
    // cost more than the cover, so the cover is blended as it was.
    DrawCmd big = sprite_cmd(assets::boss_sprite, 0, 360, 640, 1);
    big.xscale = 3.4;
    big.yscale = 6;
    const auto mostly_sprite =
        list_of({rect_cmd({0, 0, 720, 1280, scheme, 1}), big, rect_cmd({0, 0, 720, 1280, warm, 0.3})}, 720, 1280);
    const Drawn covered = draw_frame(metrics, mostly_sprite, SDL_PIXELFORMAT_ARGB8888, false, 2);
    EXPECT_EQ(pixels_apart(covered.pixels, draw_frame(metrics, mostly_sprite, SDL_PIXELFORMAT_ARGB8888, true).pixels), 0u);
    EXPECT_EQ(blended_covers(covered.trace, 720, 1280), 1);
    // A target of 16 bits a pixel blends in other steps: nothing is folded there.
    const auto faded = list_of({rect_cmd({0, 0, 720, 1280, scheme, 1}), rect_cmd({0, 0, 720, 1280, warm, 0.3})}, 720, 1280);
    const Drawn coarse = draw_frame(metrics, faded, SDL_PIXELFORMAT_RGB565, false);
    EXPECT_FALSE(coarse.folded);
    EXPECT_EQ(pixels_apart(coarse.pixels, draw_frame(metrics, faded, SDL_PIXELFORMAT_RGB565, true).pixels), 0u);
    // Nor where the port is drawn scaled onto a larger target (a clear in a folded colour
    // would reach past the port).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        Rasterizer raster(r, metrics, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderSetScale(r, 2, 2);
        raster.render(list_of(faded.cmds, 180, 320));
        EXPECT_FALSE(raster.folded());
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Quit();
}

TEST(Raster, TranslucentFillsOverOneFlatColourDrawOpaque) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color scheme{46, 47, 47}, white{255, 255, 255}, grey{51, 51, 51}, warm{235, 137, 33};
    struct Case { const char* what; std::vector<Fill> fills; int blended; };
    for (double a : {0.1, 0.14, 0.25, 0.5, 0.6, 0.96}) {
        const std::vector<Case> cases = {
            {"the map's band over the background", {{0, 0, kW, kH, scheme, 1}, {0, 170, kW, 442, white, a}}, 0},
            {"a tile's frame over the background, its face over it",
             {{0, 0, kW, kH, scheme, 1}, {282, 177, 438, 357, white, a}, {285, 180, 435, 354, grey, 1}}, 0},
            {"over a fill that holds it", {{0, 0, kW, kH, scheme, 1}, {100, 100, 600, 600, warm, 1}, {200, 200, 300, 300, white, a}}, 0},
            {"over one made opaque before it",
             {{0, 0, kW, kH, scheme, 1}, {100, 100, 600, 600, white, a}, {200, 200, 300, 300, warm, a}}, 0},
            {"over the clear of nothing at all", {{10, 10, 300, 200, warm, a}}, 0},
            {"across the edge of a fill beneath it",
             {{0, 0, kW, kH, scheme, 1}, {100, 100, 600, 600, warm, 1}, {550, 200, 700, 300, white, a}}, 1},
            {"over two fills that meet", {{0, 0, kW, kH, scheme, 1}, {0, 0, 360, kH, warm, 1}, {300, 10, 400, 50, white, a}}, 1},
            {"a cover over nothing but the clear becomes the clear", {{0, 0, kW, kH, scheme, 1}, {0, 0, kW, kH, warm, a}}, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(a));
            std::vector<DrawCmd> cmds;
            for (const Fill& f : c.fills) cmds.push_back(rect_cmd(f));
            const Drawn got = draw_frame(metrics, list_of(cmds, kW, kH), SDL_PIXELFORMAT_ARGB8888, false);
            EXPECT_TRUE(got.folded);
            EXPECT_EQ(pixels_apart(got.pixels, the_plain_way(c.fills)), 0u);
            EXPECT_EQ(blended_fills(got.trace), c.blended);
        }
    }
    SDL_Quit();
}

// Frames drawn one after another onto one target that keeps its pixels: a software renderer
// over a surface of its own, or a window of SDL's dummy driver (which keeps its surface from
// one present to the next), straight onto the window or through the intermediate surface.
// After every present the target must hold what a fresh rasteriser drawing that frame whole
// and the plain way (every call as given) draws.
struct KeptTarget {
    enum class Kind { surface, window, window_through_surface };
    Kind kind;
    TtfMetrics& metrics;
    int w, h;
    SDL_Surface* own = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    std::unique_ptr<Rasterizer> raster;

    KeptTarget(Kind k, TtfMetrics& m, int pw, int ph) : kind(k), metrics(m), w(pw), h(ph) {
        if (kind == Kind::surface) {
            own = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            r = SDL_CreateSoftwareRenderer(own);
            raster = std::make_unique<Rasterizer>(r, metrics, SDL_PIXELFORMAT_ARGB8888);
        } else {
            window = SDL_CreateWindow("kept", 0, 0, w, h, SDL_WINDOW_HIDDEN);
            r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
            if (r) raster = std::make_unique<Rasterizer>(r, metrics);
        }
    }
    ~KeptTarget() {
        raster.reset();
        if (r) SDL_DestroyRenderer(r);
        if (window) SDL_DestroyWindow(window);
        if (own) SDL_FreeSurface(own);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_Surface* target() const { return own ? own : SDL_GetWindowSurface(window); }
    DisplayList list(const std::vector<DrawCmd>& cmds) const {
        return list_of(cmds, w, h, kind == Kind::window_through_surface);
    }
    std::vector<Uint32> held() const {
        SDL_Surface* s = target();
        std::vector<Uint32> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
        return out;
    }
    // Draws and presents the frame; the pixels apart from the plain picture of it.
    size_t show(const std::vector<DrawCmd>& cmds) {
        const DisplayList l = list(cmds);
        raster->render(l);
        SDL_RenderPresent(r);
        DisplayList direct = l;
        direct.app_surface = false;
        return pixels_apart(held(), draw_frame(metrics, direct, target()->format->format, true).pixels);
    }
    // What a program or the system might do to the target's pixels behind the rasteriser.
    void scribble() {
        SDL_Surface* s = target();
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 0, 200));
    }
};

// A screen of texts, sprites and fills that moves: frame `t` of it. The counter's text and
// the bar's width change with `t`, the gem moves by less than a pixel a frame and the flag
// turns; `cover` fades over all of it.
std::vector<DrawCmd> moving_screen(int t, double cover = 0, bool gem = true) {
    const Color scheme{20, 73, 85}, white{255, 255, 255}, warm{235, 137, 33};
    std::vector<DrawCmd> d = every_kind_of_drawing();
    d.push_back(rect_cmd({60, 621, 60 + 6.0 * (t % 100), 661, white, 1}));          // the bar filling
    d.push_back(text_cmd(std::to_string(100 + t).c_str(), 600, 40, white, 1, Font::small_font));
    if (gem) {
        DrawCmd g = sprite_cmd(assets::gem_particle, 0, 200 + 0.4 * t, 640 + 0.7 * t, 0.8);   // across the title
        d.push_back(g);
    }
    DrawCmd flag = sprite_cmd(assets::sprite3, 0, 520, 300, 1);
    flag.angle = 3.0 * t;
    d.push_back(flag);
    d.push_back(text_cmd("NEXT", 300.25 + 0.5 * t, 1000, warm, 0.7));   // a text sliding over the gems
    if (cover > 0) d.push_back(rect_cmd({0, 0, 720, 1280, scheme, cover}));
    return d;
}

TEST(Raster, FramesDrawnOnlyWhereTheyDifferShowTheWholeFramesPicture) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    using K = KeptTarget::Kind;
    // What happens before a frame is drawn, and how much of the target the frame draws.
    enum class Before { nothing, release_textures, scribble_and_window_event, scribble_and_forget, targets_reset, screenshot };
    enum class Draws { all, none, little, some };
    struct Step { std::vector<DrawCmd> cmds; Before before = Before::nothing; Draws draws = Draws::some; };
    struct Case { const char* what; std::vector<Step> steps; bool window_only = false; };
    std::vector<Step> fade, moving;
    for (int t = 0; t < 12; ++t) moving.push_back({moving_screen(t), Before::nothing, t == 0 ? Draws::all : Draws::some});
    for (double a : {0.0, 0.04, 0.08, 0.2, 0.5, 0.96, 0.0})
        fade.push_back({moving_screen(3, a, false), Before::nothing, a == 0 && fade.empty() ? Draws::all : Draws::some});
    // The first frame draws whole; the second reads back the copies over a flat colour, the
    // third draws them from what it read: from the fourth on, frames alike draw nothing.
    const std::vector<Step> settled = {{moving_screen(0), Before::nothing, Draws::all}, {moving_screen(0)}, {moving_screen(0)},
                                       {moving_screen(0), Before::nothing, Draws::none}};
    const auto after_settled = [&](std::vector<Step> more) {
        std::vector<Step> all = settled;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"frames alike draw nothing", after_settled({{moving_screen(0), Before::nothing, Draws::none}})},
        {"a small change", after_settled({{moving_screen(0, 0, false), Before::nothing, Draws::little},
                                          {moving_screen(0), Before::nothing, Draws::little}})},
        {"a moving sprite, a turning one, a text sliding over them", moving},
        {"a cover fading in and gone", fade},
        {"the textures released between frames",
         after_settled({{moving_screen(0), Before::release_textures, Draws::some}, {moving_screen(0)}})},
        {"a caller that drew onto the target itself",
         after_settled({{moving_screen(0), Before::scribble_and_forget, Draws::all}, {moving_screen(1)}})},
        {"an event of the window: its pixels may be gone",
         after_settled({{moving_screen(0), Before::scribble_and_window_event, Draws::all}, {moving_screen(1)}}), true},
        {"a screenshot drawn into a target of its own between frames",
         after_settled({{moving_screen(1), Before::screenshot, Draws::some}, {moving_screen(2), Before::screenshot},
                        {moving_screen(2)}, {moving_screen(2)}, {moving_screen(2), Before::nothing, Draws::none}})},
        {"the renderer's targets reset: its textures' pixels may be gone",
         after_settled({{moving_screen(0), Before::targets_reset, Draws::all}, {moving_screen(1)}}), true},
    };
    for (K kind : {K::surface, K::window, K::window_through_surface}) {
        for (const Case& c : cases) {
            if (c.window_only && kind == K::surface) continue;
            SCOPED_TRACE(std::string(c.what) + (kind == K::surface ? " on a surface" : kind == K::window ? " on a window"
                                                                                                         : " through the surface"));
            KeptTarget target(kind, metrics, 360, 640);
            ASSERT_TRUE(target.raster) << SDL_GetError();
            const long long all = 360LL * 640;
            for (size_t i = 0; i < c.steps.size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                const Step& s = c.steps[i];
                switch (s.before) {
                case Before::nothing: break;
                case Before::release_textures: target.raster->release_textures(); break;
                case Before::scribble_and_forget:
                    target.scribble();
                    target.raster->forget_drawn();
                    break;
                case Before::scribble_and_window_event: {
                    target.scribble();
                    SDL_Event e{};
                    e.type = SDL_WINDOWEVENT;
                    e.window.event = SDL_WINDOWEVENT_EXPOSED;
                    e.window.windowID = SDL_GetWindowID(target.window);
                    SDL_PushEvent(&e);
                    break;
                }
                case Before::screenshot: {
                    // The frame before drawn again, whole, into a target of its own and read
                    // back, as a screenshot is taken: the window's pixels untouched.
                    SDL_Texture* shot = SDL_CreateTexture(target.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, target.w, target.h);
                    ASSERT_NE(shot, nullptr);
                    SDL_SetRenderTarget(target.r, shot);
                    DisplayList direct = target.list(c.steps[i - 1].cmds);
                    direct.app_surface = false;
                    target.raster->render(direct);
                    std::vector<Uint32> got(static_cast<size_t>(target.w) * target.h);
                    SDL_RenderReadPixels(target.r, nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), target.w * 4);
                    EXPECT_EQ(pixels_apart(got, draw_frame(metrics, direct, SDL_PIXELFORMAT_ARGB8888, true).pixels), 0u);
                    SDL_SetRenderTarget(target.r, nullptr);
                    SDL_DestroyTexture(shot);
                    break;
                }
                case Before::targets_reset: {
                    target.scribble();
                    SDL_Event e{};
                    e.type = SDL_RENDER_TARGETS_RESET;
                    SDL_PushEvent(&e);
                    break;
                }
                }
                EXPECT_EQ(target.show(s.cmds), 0u);
                const long long drawn = target.raster->redrawn_area();
                EXPECT_TRUE(target.raster->folded());
                switch (s.draws) {
                case Draws::all:
                    // Through the surface a window's event loses the window's pixels alone: the
                    // surface draws where frames differ, and is shown whole.
                    if (kind != K::window_through_surface || s.before != Before::scribble_and_window_event) {
                        EXPECT_EQ(drawn, all);
                    }
                    break;
                case Draws::none: EXPECT_EQ(drawn, 0); break;
                case Draws::little: EXPECT_LT(drawn, all / 20); break;
                case Draws::some: EXPECT_LE(drawn, all); break;
                }
            }
        }
    }
    // A window made larger, then smaller again, between frames alike: drawn whole on its new
    // surface each time, then only where frames differ.
    for (K kind : {K::window, K::window_through_surface}) {
        SCOPED_TRACE(kind == K::window ? "resized, on the window" : "resized, through the surface");
        KeptTarget target(kind, metrics, 360, 640);
        ASSERT_TRUE(target.raster);
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{360, 640}, {360, 640}, {432, 768}, {432, 768}, {360, 640}, {360, 640}}) {
            if (w != target.w) SDL_SetWindowSize(target.window, w, h);
            const bool resized = w != target.w;
            target.w = w;
            target.h = h;
            EXPECT_EQ(target.show(moving_screen(2)), 0u);
            if (resized) {
                EXPECT_EQ(target.raster->redrawn_area(), static_cast<long long>(w) * h);
            }
        }
    }
    SDL_Quit();
}

// The boxes to draw again are held to the frame, hold every scaled copy they reach into, and
// meet no other: a pixel in two would be drawn twice (and a composite read back twice).
TEST(Raster, TheBoxesToDrawAgainMeetNoOtherAndHoldWhatTheyReachInto) {
    const Box port{0, 0, 100, 100};
    struct Case { const char* what; std::vector<Box> damage, whole, want; };
    const std::vector<Case> cases = {
        {"apart: left apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        {"a box grown by a later one comes to meet one passed",
         {{0, 0, 10, 10}, {20, 8, 30, 22}, {5, 20, 25, 30}}, {}, {{0, 0, 30, 30}}},
        {"a scaled copy reached into is held, and the grown box joins one it then meets",
         {{0, 0, 10, 10}, {40, 0, 50, 10}}, {{5, 0, 45, 5}, {80, 80, 90, 90}}, {{0, 0, 50, 10}}},
        {"held to the frame", {{-10, -10, 5, 5}, {95, 95, 120, 120}}, {{90, 90, 130, 130}}, {{0, 0, 5, 5}, {90, 90, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Box> got = c.damage;
        settle_damage(got, c.whole, port);
        ASSERT_EQ(got.size(), c.want.size());
        for (const Box& w : c.want)
            EXPECT_TRUE(std::find(got.begin(), got.end(), w) != got.end()) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
    }
}

// Faded, tinted and added copies (particles, a number fading, the top row's dimmed icons) and
// translucent fills of some size are blended by the rasteriser itself, over the pixels read
// back from the target: each pixel as SDL's blitter makes it, over grounds of every kind, at
// the display's size and at three quarters of it, partly off the frame.
TEST(Raster, CopiesAndFillsTheRasteriserBlendsItselfKeepThePlainPicture) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color scheme{20, 73, 85}, white{255, 255, 255}, warm{235, 137, 33};
    int blended_here = 0;
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const auto& [pw, ph] : {std::pair{720, 1280}, std::pair{540, 960}}) {
            for (int a : {1, 2, 26, 37, 64, 127, 128, 200, 254, 255}) {
                SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " " + std::to_string(pw) + " at " +
                             std::to_string(a));
                const double alpha = a / 255.0;
                std::vector<DrawCmd> d;
                d.push_back(rect_cmd({0, 0, 720, 1280, scheme, 1}));
                d.push_back(rect_cmd({0, 200, 720, 400, warm, 1}));
                d.push_back(rect_cmd({100, 150, 620, 450, white, 0.3}));   // over two grounds: blended
                // A cover over most of the frame whose patches are many (blended here in strips).
                for (double x : {-20.3, 130.4, 300.0, 470.6}) {
                    DrawCmd gem = sprite_cmd(assets::gem_particle, 0, x + 50, 220 + x / 4, alpha);
                    gem.additive = true;
                    d.push_back(gem);
                    d.push_back(sprite_cmd(assets::currency_sprite, 0, x + 40, 330, alpha));
                    d.push_back(sprite_cmd(assets::chalice_medium, 25, x + 30, 600, alpha));
                }
                // The top row's icons, squeezed (the SVG rasterised narrower than asked keeps its
                // shape, and the copy from it is stretched).
                for (int icon = 0; icon < 4; ++icon) {
                    DrawCmd squeezed = sprite_cmd(assets::hud_buttons, icon * 9, 150 + 140 * icon, 60.4, alpha);
                    squeezed.yscale = 0.6;
                    d.push_back(squeezed);
                }
                DrawCmd added_whole = sprite_cmd(assets::gem_particle, 0, 500, 700, 1);
                added_whole.additive = true;
                d.push_back(added_whole);
                d.push_back(text_cmd("+3", -8.6, 250, warm, alpha, Font::small_font));
                d.push_back(text_cmd("79", 332.5, 546, white, alpha, Font::title_font));
                d.push_back(text_cmd("Miss by one", 60, 900, warm, 1, Font::mission_font));   // tinted alone
                DrawCmd part = sprite_cmd(assets::chalice_sprite, 9, 600, 1000, alpha);
                part.part = true;
                part.part_left = 4; part.part_top = 2; part.part_w = 20; part.part_h = 25;
                d.push_back(part);
                d.push_back(rect_cmd({0, 0, 720, 1280, {0, 0, 0}, 0.45}));
                d.push_back(rect_cmd({40, 1100, 700, 1250, warm, alpha}));   // over the cover's clear
                const DisplayList list = list_of(d, pw, ph);
                const Drawn plain = draw_frame(metrics, list, format, true);
                const Drawn here = draw_frame(metrics, list, format, false);
                EXPECT_TRUE(here.folded);
                EXPECT_EQ(pixels_apart(here.pixels, plain.pixels), 0u);
                blended_here += here.blended_here;
            }
        }
    }
    EXPECT_GT(blended_here, 200) << "the copies and the cover's patches blended by the rasteriser";
    SDL_Quit();
}

// The frames of a screen as they change from one to the next: what moves, grows, shrinks,
// comes and goes, beside scaled, squeezed and turned copies the damage's edges cross, under a
// cover that stays and one that fades. Drawn one after another onto one target, each frame
// is the plain picture of its own list, and one like the frame before draws nothing.
struct Step {
    std::vector<DrawCmd> cmds;
    bool again = false;   // the same as the frame before
};

std::vector<Step> a_screen_changing() {
    const Color white{255, 255, 255}, warm{235, 137, 33}, dark{46, 47, 47};
    const auto base = every_kind_of_drawing();
    std::vector<Step> frames = {{base}, {base, true}};
    auto moved = base;
    moved[9] = rect_cmd({0, 413, 720, 493, white, 0.5});          // the band across two fills, moved
    moved[23].color = warm;                                       // "+3" coloured
    frames.push_back({moved});
    auto grown = moved;
    grown[12].xscale = 1.37;                                      // a sprite grown: a scaled copy
    DrawCmd squeezed = sprite_cmd(assets::hud_buttons, 9, 660, 1050, 0.6);
    squeezed.yscale = 0.6;                                        // stretched from its texture
    grown.push_back(squeezed);
    frames.push_back({grown});
    auto crossing = grown;
    // Fills whose change reaches halfway into the turned boss, the squeezed icon and the
    // title's text.
    crossing.push_back(rect_cmd({600, 1040, 690, 1110, warm, 0.5}));
    crossing.push_back(rect_cmd({300, 540, 420, 560, dark, 1}));
    frames.push_back({crossing});
    auto shrunk = crossing;
    shrunk.erase(shrunk.begin() + 16);                            // the turned boss gone
    shrunk[8] = rect_cmd({0, 170, 720, 300, dark, 1});            // the dark band shrunk
    frames.push_back({shrunk});
    auto more = shrunk;
    DrawCmd gem = sprite_cmd(assets::gem_particle, 0, 120.3, 700.8, 0.8);
    gem.additive = true;
    more.insert(more.begin() + 12, gem);                          // one more, amid the list
    frames.push_back({more});
    frames.push_back({more, true});
    // A dialog over a still cover, and what lies under both changing.
    auto covered = more;
    covered.push_back(rect_cmd({0, 0, 720, 1280, {0, 0, 0}, 0.5}));
    covered.push_back(rect_cmd({110, 500, 610, 800, white, 1}));
    covered.push_back(text_cmd("Leave the run?", 200, 560, dark, 1));
    frames.push_back({covered});
    auto under = covered;
    under[23] = text_cmd("+4", 583, 846, white, 1, Font::small_font);
    under[13].x1 += 31;                                           // the faded gem walks
    frames.push_back({under});
    frames.push_back({under, true});
    auto fading = under;
    fading.push_back(rect_cmd({0, 0, 720, 1280, warm, 0.3}));     // a fade of the whole frame
    frames.push_back({fading});
    frames.push_back({base});
    return frames;
}

TEST(Raster, FramesDrawnOnlyWhereTheyDifferKeepThePlainPicture) {
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const auto frames = a_screen_changing();
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (bool app_surface : {false, true}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (app_surface ? " through the surface" : ""));
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
            {
                Rasterizer raster(r, metrics, format);
                long long partial = 0;
                for (size_t f = 0; f < frames.size(); ++f) {
                    SCOPED_TRACE("frame " + std::to_string(f));
                    const Drawn plain = draw_frame(metrics, list_of(frames[f].cmds, kW, kH), format, true);
                    // A frame like the last is drawn until it settles: the second time the same
                    // copy over a flat colour stands it is read back, the third drawn from what was
                    // read; from then on nothing is drawn.
                    for (int time = 0; time < (frames[f].again ? 3 : 1); ++time) {
                        raster.render(list_of(frames[f].cmds, kW, kH, app_surface));
                        SDL_RenderFlush(r);
                        std::vector<Uint32> got(static_cast<size_t>(kW) * kH);
                        for (int y = 0; y < kH; ++y)
                            std::memcpy(&got[static_cast<size_t>(y) * kW], static_cast<Uint8*>(s->pixels) + y * s->pitch, kW * 4);
                        EXPECT_EQ(shown_pixels_apart(got, plain.pixels, format), 0u);
                    }
                    const long long area = raster.redrawn_area();
                    if (frames[f].again) {
                        EXPECT_EQ(area, 0) << "a frame like the last, settled, draws nothing";
                    }
                    if (f > 0 && area < kW * kH) ++partial;
                }
                EXPECT_GE(partial, 8) << "the frames that changed in part drawn in part";
                EXPECT_EQ(raster.redrawn_area(), kW * kH) << "back to the first after a fade of the whole frame: whole";
            }
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(s);
        }
    }
    SDL_Quit();
}

// A window's surface keeps its pixels under SDL's dummy driver: a frame drawn in part there,
// one drawn into a target of its own between (a screenshot), and the window made larger,
// whose surface is new and whose frame is drawn whole.
TEST(Raster, AWindowDrawnInPartIsDrawnWholeOnceItsSurfaceIsNew) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver here: " << SDL_GetError();
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const auto frames = a_screen_changing();
    for (bool app_surface : {false, true}) {
        SCOPED_TRACE(app_surface ? "through the surface" : "straight onto the window");
        SDL_Window* w = SDL_CreateWindow("raster", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(w, nullptr);
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(r, nullptr);
        {
            Rasterizer raster(r, metrics);
            int pw = 360, ph = 640;
            const auto shown = [&](const std::vector<DrawCmd>& cmds) {
                DisplayList list = list_of(cmds, pw, ph, app_surface);
                raster.render(list);
                SDL_RenderPresent(r);
                SDL_Surface* ws = SDL_GetWindowSurface(w);
                std::vector<Uint32> got(static_cast<size_t>(pw) * ph);
                for (int y = 0; y < ph; ++y)
                    std::memcpy(&got[static_cast<size_t>(y) * pw], static_cast<Uint8*>(ws->pixels) + y * ws->pitch, pw * 4);
                return pixels_apart(got, draw_frame(metrics, list_of(cmds, pw, ph), ws->format->format, true).pixels);
            };
            EXPECT_EQ(shown(frames[0].cmds), 0u);
            EXPECT_EQ(shown(frames[2].cmds), 0u);
            EXPECT_LT(raster.redrawn_area(), 360 * 640);
            // A screenshot: drawn whole into a target of its own, the window untouched.
            SDL_Texture* shot = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
            SDL_SetRenderTarget(r, shot);
            raster.render(list_of(frames[3].cmds, pw, ph, false));
            EXPECT_EQ(raster.redrawn_area(), 360 * 640);
            std::vector<Uint32> got(static_cast<size_t>(pw) * ph);
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), pw * 4);
            EXPECT_EQ(pixels_apart(got, draw_frame(metrics, list_of(frames[3].cmds, pw, ph), SDL_PIXELFORMAT_ARGB8888, true).pixels), 0u);
            SDL_SetRenderTarget(r, nullptr);
            SDL_DestroyTexture(shot);
            // On the window the new frame, then the same read back and drawn from what was
            // read: from then on nothing is drawn.
            for (int time = 0; time < 3; ++time) EXPECT_EQ(shown(frames[3].cmds), 0u);
            EXPECT_EQ(shown(frames[3].cmds), 0u);
            EXPECT_EQ(raster.redrawn_area(), 0);
            // Larger: a new surface, drawn whole.
            SDL_SetWindowSize(w, 450, 800);
            SDL_PumpEvents();
            pw = 450;
            ph = 800;
            EXPECT_EQ(shown(frames[3].cmds), 0u);
            EXPECT_EQ(raster.redrawn_area(), 450 * 800);
            EXPECT_EQ(shown(frames[4].cmds), 0u);
            EXPECT_LT(raster.redrawn_area(), 450 * 800);
        }
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
    }
    SDL_Quit();
}

TEST(Fonts, AMissingOrBrokenFontIsToldAtStart) {
    // Fonts open when first used, but a folder that lacks one, or whose usual font does not
    // open, is refused at once, naming the file.
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder. An id can come
    // round again, so anything left under the name is removed first.
    const fs::path dir = fs::temp_directory_path() / ("velmora-fonts-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Works on a copy, because the steps below rename and overwrite fonts.
    for (const auto& e : fs::directory_iterator(VELMORA_FONT_DIR)) fs::copy(e.path(), dir / e.path().filename());
    {
        TtfMetrics all(dir.string());
        EXPECT_TRUE(all.ok()) << all.error();
        EXPECT_GT(all.width(Font::instructions_font, "VELMORA"), 0) << "a font opened when first used";
    }
    const std::string reading = assets::font_info(Font::instructions_font).file;
    // The font stays in the folder under another name, so the check has to look for the expected
    // file name; counting files would not notice.
    fs::rename(dir / reading, dir / "elsewhere");
    {
        TtfMetrics missing(dir.string());
        EXPECT_FALSE(missing.ok());
        EXPECT_NE(missing.error().find(reading), std::string::npos) << missing.error();
    }
    // Puts the font back, so that the overwritten one below is the only fault left to report.
    fs::rename(dir / "elsewhere", dir / reading);
    // The file still exists, so only trying to open it as a font reveals the damage. The temporary
    // stream closes at the end of this statement, which puts the text on disk before TtfMetrics
    // reads it.
    std::ofstream(dir / assets::font_info(Font::usual_font).file, std::ios::trunc) << "not a font";
    {
        TtfMetrics broken(dir.string());
        EXPECT_FALSE(broken.ok());
        EXPECT_NE(broken.error().find(assets::font_info(Font::usual_font).file), std::string::npos) << broken.error();
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace vel
