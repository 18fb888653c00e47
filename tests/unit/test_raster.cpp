// The rasteriser fills opaque rectangles without blending and starts a frame with a clear in
// the colour of its last opaque rectangle over the whole frame, skipping what lies under it.
// The picture is the one the plain way draws (a black clear, then every rectangle blended in
// order), pixel for pixel, on the display and through the intermediate surface.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include "assets/assets.hpp"
#include "backends/raster/raster.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace vel {
namespace {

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
        Rasterizer raster(r, metrics);
        DisplayList list;
        list.cmds = cmds;
        list.view = View{kW, kH, kW, kH};
        list.app_surface = app_surface;
        raster.render(list);
    }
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
        const int x1 = static_cast<int>(std::lround(std::min(f.x1, f.x2))), x2 = static_cast<int>(std::lround(std::max(f.x1, f.x2)));
        const int y1 = static_cast<int>(std::lround(std::min(f.y1, f.y2))), y2 = static_cast<int>(std::lround(std::max(f.y1, f.y2)));
        if (x2 <= x1 || y2 <= y1) continue;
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
    ASSERT_EQ(SDL_Init(0), 0);
    TtfMetrics metrics(VELMORA_FONT_DIR);
    ASSERT_TRUE(metrics.ok());
    const Color scheme{20, 73, 85}, white{255, 255, 255}, warm{235, 137, 33};
    const Fill background{0, 0, kW, kH, scheme, 1};
    const Fill rail{60, 621, 660, 661, white, 1}, track{70, 631, 650, 651, scheme, 1};
    struct Case { const char* what; std::vector<Fill> fills; };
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
        EXPECT_EQ(raster.sprite_rasterisations(), 0);
        list.cmds[1].alpha = 0.05;
        raster.render(list);
        EXPECT_EQ(raster.sprite_rasterisations(), 1);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Quit();
}

TEST(Fonts, AMissingOrBrokenFontIsToldAtStart) {
    // Fonts open when first used, but a folder that lacks one, or whose usual font does not
    // open, is refused at once, naming the file.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velmora-fonts-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(VELMORA_FONT_DIR)) fs::copy(e.path(), dir / e.path().filename());
    {
        TtfMetrics all(dir.string());
        EXPECT_TRUE(all.ok()) << all.error();
        EXPECT_GT(all.width(Font::instructions_font, "VELMORA"), 0) << "a font opened when first used";
    }
    const std::string reading = assets::font_info(Font::instructions_font).file;
    fs::rename(dir / reading, dir / "elsewhere");
    {
        TtfMetrics missing(dir.string());
        EXPECT_FALSE(missing.ok());
        EXPECT_NE(missing.error().find(reading), std::string::npos) << missing.error();
    }
    fs::rename(dir / "elsewhere", dir / reading);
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
