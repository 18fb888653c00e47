// The game as a desktop program: where its fonts are found (the build folder, an install
// prefix, the font packages' own folders), and the window's icon made by the build.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.hpp"
#include "assets/icon/window_icon.hpp"
#include "backends/raster/ttf_metrics.hpp"
#include "backends/sdl/window.hpp"
#include "tests/unit/headless_game.hpp"

namespace fs = std::filesystem;
using vel::Font;
using vel::TtfMetrics;

namespace {

const std::string kLeague[] = {"LeagueSpartan-Bold.otf", "LeagueSpartan-SemiBold.otf"};
const std::string kOpenSans[] = {"OpenSans-Semibold.ttf", "OpenSans-Regular.ttf", "OpenSans-Bold.ttf"};

void link_font(const fs::path& dir, const std::string& name, const std::string& as = "") {
    fs::create_directories(dir);
    fs::create_symlink(fs::path(VELMORA_FONT_DIR) / name, dir / (as.empty() ? name : as));
}

struct FontDirs : ::testing::Test {
    vel::test::TempDir temp{"fonts"};
    fs::path root = temp.path;
};

TEST_F(FontDirs, EachFileComesFromTheFirstFolderThatHoldsIt) {
    // Debian puts the two families in folders of their own: neither folder holds every font.
    for (const auto& f : kLeague) link_font(root / "league", f);
    for (const auto& f : kOpenSans) link_font(root / "open", f);
    // A folder ahead of both holds one file, under the name of another font.
    link_font(root / "first", "OpenSans-Regular.ttf", "LeagueSpartan-Bold.otf");

    TtfMetrics split({(root / "league").string(), (root / "open").string()});
    TtfMetrics reference(std::string(VELMORA_FONT_DIR));
    ASSERT_TRUE(split.ok()) << split.error();
    ASSERT_TRUE(reference.ok()) << reference.error();
    for (int i = 0; i < static_cast<int>(Font::count); ++i)
        EXPECT_EQ(split.width(static_cast<Font>(i), "VELMORA 123"), reference.width(static_cast<Font>(i), "VELMORA 123"))
            << "font " << i;

    TtfMetrics shadowed({(root / "first").string(), (root / "league").string(), (root / "open").string()});
    ASSERT_TRUE(shadowed.ok()) << shadowed.error();
    // Every font of LeagueSpartan-Bold.otf is now Open Sans Regular at its own size; the
    // other files are as before.
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(reference.font_at(Font::instructions_font, shadowed.canvas_size(Font::usual_font)),
                           "VELMORA", &w, &h), 0);
    EXPECT_EQ(shadowed.width(Font::usual_font, "VELMORA"), w);
    EXPECT_NE(shadowed.width(Font::usual_font, "VELMORA"), reference.width(Font::usual_font, "VELMORA"));
    EXPECT_EQ(shadowed.width(Font::small_font, "VELMORA"), reference.width(Font::small_font, "VELMORA"));
}

TEST_F(FontDirs, AMissingFileNamesItselfAndEveryFolderLookedIn) {
    for (const auto& f : kLeague) link_font(root / "league", f);
    TtfMetrics m({(root / "league").string(), (root / "nowhere").string()});
    EXPECT_FALSE(m.ok());
    EXPECT_NE(m.error().find("OpenSans-Semibold.ttf"), std::string::npos) << m.error();
    EXPECT_NE(m.error().find((root / "league").string()), std::string::npos) << m.error();
    EXPECT_NE(m.error().find((root / "nowhere").string()), std::string::npos) << m.error();
}

TEST(FontSearch, BuildFolderThenPrefixThenTheFontPackages) {
    const char* saved = std::getenv("VELMORA_FONT_DIR");
    const std::string keep = saved ? saved : "";
    unsetenv("VELMORA_FONT_DIR");
    const auto dirs = vel::font_search_dirs();
    setenv("VELMORA_FONT_DIR", "/somewhere/fonts", 1);
    const auto overridden = vel::font_search_dirs();
    if (saved) setenv("VELMORA_FONT_DIR", keep.c_str(), 1);
    else unsetenv("VELMORA_FONT_DIR");

    EXPECT_EQ(overridden, std::vector<std::string>{"/somewhere/fonts"});
    char* b = SDL_GetBasePath();
    const std::string base = b ? b : "";
    SDL_free(b);
    ASSERT_GE(dirs.size(), 4u);
    EXPECT_EQ(dirs[0], base + "fonts");
    EXPECT_EQ(dirs[1], base + "../share/velmora/fonts");
    // What follows is where the font packages put their files: the Debian package relies on
    // these alone.
    TtfMetrics packages(std::vector<std::string>(dirs.begin() + 2, dirs.end()));
    EXPECT_TRUE(packages.ok()) << packages.error();
    for (size_t i = 2; i < dirs.size(); ++i) EXPECT_EQ(dirs[i].rfind("/usr/share/fonts/", 0), 0u) << dirs[i];
}

TEST(WindowIcon, TheBuildRasterisedTheGameIconAsRgba) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a cross build makes no icon pixels, and a page has no window icon";
#endif
    const int n = vel::assets::window_icon_size;
    ASSERT_EQ(n, 128);
    auto px = [&](int x, int y) { return vel::assets::window_icon_rgba + (y * n + x) * 4; };
    // The tile's rounded corner is see-through, its face the orange of the first scheme,
    // and the filled part of the bar white.
    EXPECT_EQ(px(0, 0)[3], 0);
    const unsigned char* face = px(n / 2, n / 6);
    EXPECT_EQ(face[0], 235);
    EXPECT_EQ(face[1], 137);
    EXPECT_EQ(face[2], 33);
    EXPECT_EQ(face[3], 255);
    const unsigned char* bar = px(n / 4, n * 180 / 256);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(bar[c], 255) << "channel " << c;
}

// The default window on the desktop's usable area (a common laptop's 1366 x 768 screen
// leaves about 1366 x 728) shows the title's top row and the shop's grid whole: on a desktop
// the canvas is as many units wide as the window has pixels.
TEST(DefaultWindow, ShowsTheTopRowAndTheShopGridWhole) {
    struct Case { int avail_w, avail_h; };
    for (const Case c : {Case{1366, 728}, Case{1024, 560}, Case{1920, 1040}, Case{1600, 2760}}) {
        int w = 0, h = 0;
        vel::portrait_fit(c.avail_w, c.avail_h, w, h);
        SCOPED_TRACE(std::to_string(c.avail_w) + "x" + std::to_string(c.avail_h) + " -> " + std::to_string(w) +
                     "x" + std::to_string(h));
        EXPECT_LE(w, c.avail_w);
        EXPECT_LE(h, c.avail_h);
        vel::test::HeadlessGame title("window-title", vel::DeviceKind::desktop, w, h);
        vel::test::write_text(title.dir + "/savedata.ini", "[score_section]\ntutorial=0\ntutorialhelp=0\n");
        title.start();
        title.frames(10);
        vel::Game& g = *title.game;
        int row = 0;
        for (const vel::Element* e : g.draw_order()) {
            if (e->y != 10 || e->w <= 0) continue;   // the top row stands at y = 10
            ++row;
            EXPECT_GE(e->x, 0) << e->kind();
            EXPECT_LE(e->x + e->w, g.st.view_width) << e->kind();
        }
        EXPECT_EQ(row, 4);
        g.goto_room(vel::RoomId::Shop_Room);
        title.frames(2);
        int tiles = 0;
        for (const vel::Element* e : g.draw_order()) {
            if (std::string(e->kind()).rfind("color_button", 0) != 0) continue;
            ++tiles;
            EXPECT_GE(e->x, 0) << e->kind();
            EXPECT_LE(e->x + e->w, g.st.view_width) << e->kind();
        }
        EXPECT_EQ(tiles, 12);
    }
}

// A screen narrower than that keeps the window inside it.
TEST(DefaultWindow, NeverWiderThanTheScreen) {
    int w = 0, h = 0;
    vel::portrait_fit(500, 900, w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 888);
}

} // namespace
