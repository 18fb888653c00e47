// The play screen's foundation: the canvas rule, the palette, the bar in both styles and
// the rules of the turn controller.
#include <gtest/gtest.h>
#include <SDL_image.h>
#include <map>
#include <set>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "backends/headless/screenshot.hpp"
#include "turn/aftermath.hpp"
#include "turn/controllior.hpp"
#include "turn/percent_painter.hpp"
#include "turn/stop_button.hpp"

namespace vel {
namespace {

// On the phones the canvas is 1280 units high and its width follows the screen's shape: 1080 x
// 2340 gives 1280 * 1080 / 2340 = 590.77. On the two desktop kinds the width is the window's own
// pixel width, so 960 x 540 gives 960. The widest bar is the canvas less 20 on a phone and less 30
// on a desktop.
TEST(CanvasRule, PhonesAndDesktops) {
    struct Case { DeviceKind device; int w, h; double view_width, bar_max, region_w; };
    for (const Case& c : {Case{DeviceKind::android, 720, 1280, 720, 700, 720},
                          Case{DeviceKind::ios, 1440, 2560, 720, 700, 720},
                          Case{DeviceKind::android, 1080, 2340, 590.769230769, 570.769230769, 590},
                          Case{DeviceKind::desktop, 960, 540, 960, 930, 960},
                          Case{DeviceKind::linux_desktop, 607, 1080, 607, 577, 607}}) {
        test::HeadlessGame h("canvas", c.device, c.w, c.h);
        do_scaling(*h.game);
        EXPECT_NEAR(h.game->st.view_width, c.view_width, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(h.game->st.bar_max_width, c.bar_max, 1e-6);
        const View& v = h.game->draw.view();
        // The region is in whole units with the fraction cut off, not rounded: 590.77 becomes 590,
        // while view_width keeps its fraction.
        EXPECT_EQ(v.region_w, c.region_w);
        EXPECT_EQ(v.region_h, 1280);
        EXPECT_EQ(v.port_w, c.w);
        EXPECT_EQ(v.port_h, c.h);
    }
}

TEST(BarWidth, AlwaysFitsTheCanvas) {
    // A phone 540 wide and 1280 high leaves no room for a 580-wide bar.
    for (int w : {540, 600, 720, 1280}) {
        // At 1280 pixels high a phone's canvas unit is one pixel, so view_width equals w and the
        // sums below stay whole enough to compare without a tolerance.
        test::HeadlessGame h("bar", DeviceKind::android, w, 1280);
        do_scaling(*h.game);
        // The width may differ from call to call, so each canvas is tried many times.
        for (int i = 0; i < 200; ++i) {
            new_bar_width(*h.game);
            const GameState& st = h.game->st;
            EXPECT_GE(st.bar_start, 0) << w;
            EXPECT_LE(st.bar_start + st.bar_width, st.view_width) << w;
            EXPECT_EQ(st.bar_width, std::floor(st.bar_width));
            // The minimum of 580 holds only where the canvas has room for it: 600 wide allows
            // exactly 600 - 20 = 580, while 540 allows only 520 and is excused.
            if (st.bar_max_width >= 580) {
                EXPECT_GE(st.bar_width, 580);
            }
        }
    }
}

TEST(BarWidth, FitsEvenADisplayAFewPixelsWide) {
    // A 10-pixel-wide phone, a desktop window resized to 1 x 1, one just narrower than the
    // bar's two open ends, and one with room for 20 but not for 580.
    struct Case { DeviceKind device; int w, h; };
    // Taking the usual margin off the first three widths leaves less than nothing (10 - 20, 1 -
    // 30, 19 - 30), yet the bar must still come out wider than zero. The last leaves 280.
    for (const Case& c : {Case{DeviceKind::android, 10, 1280}, Case{DeviceKind::desktop, 1, 1},
                          Case{DeviceKind::desktop, 19, 1000}, Case{DeviceKind::android, 300, 1280}}) {
        test::HeadlessGame h("bar-narrow", c.device, c.w, c.h);
        Game& g = *h.game;
        do_scaling(g);
        new_bar_width(g);
        const GameState& st = g.st;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ": the bar " + std::to_string(st.bar_start) +
                     " + " + std::to_string(st.bar_width) + " on " + std::to_string(st.view_width));
        EXPECT_GE(st.bar_start, 0);
        EXPECT_LE(st.bar_start + st.bar_width, st.view_width + 1e-9);
        EXPECT_GT(st.bar_width, 0);
        // Every piece of the bar, in both styles and at every fill, lies on the canvas.
        for (double style : {0.0, 1.0})
            for (double v : {0.0, 50.0, 100.0}) {
                g.st.bar_type = style;
                g.draw.begin_frame();
                draw_bar(g, v);
                for (const DrawCmd& r : g.draw.list().cmds) {
                    // The corners may come in either order, so the lesser and the greater are
                    // taken. A piece whose length turned negative on so narrow a bar is still
                    // measured by the span it covers.
                    EXPECT_GE(std::min(r.x1, r.x2), -1e-9) << style << " " << v;
                    EXPECT_LE(std::max(r.x1, r.x2), st.view_width + 1e-9) << style << " " << v;
                }
            }
    }
}

// With four schemes on there are five equal shares, two of them for the lowest id: about 1200 of
// 3000 draws for 1 and 600 each for 2, 4 and 5. The tolerance is 90 draws either way.
TEST(Palette, TheLowestSwitchedOnSchemeIsTwiceAsLikely) {
    test::HeadlessGame h("palette");
    Game& g = *h.game;
    do_color_schemes(g);
    ASSERT_EQ(g.st.color_number, 4);
    std::map<double, int> seen;
    // Every choice is saved at once, so this also writes the file 3000 times.
    const int draws = 3000;
    double last = 0;
    // The final draw is kept in `last` as well as counted, to be compared with what the save file
    // holds afterwards.
    for (int i = 0; i < draws; ++i) seen[last = choose_new_color(g)]++;
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], draws * 2 / 5.0, draws * 0.03);
    for (double id : {2.0, 4.0, 5.0}) EXPECT_NEAR(seen[id], draws / 5.0, draws * 0.03) << id;
    EXPECT_EQ(g.save().read("score_section", "last_color", 0), last);
}

TEST(Palette, OnlyOneSchemeOnEndsTheSearchForADifferentOne) {
    test::HeadlessGame h("palette1");
    Game& g = *h.game;
    // The switches must be written before do_color_schemes, which counts the schemes that are on.
    // With 1, 2 and 4 off only 5 is left.
    for (int id : {1, 2, 4}) g.save().write("color_section", scheme_key(id), 0);
    do_color_schemes(g);
    ASSERT_EQ(g.st.color_number, 1);
    // The current scheme is the only one on, so no different one exists. The call must return 5
    // rather than keep looking, and still save it.
    g.st.pallete = 5;
    EXPECT_EQ(choose_different_color(g), 5);
    EXPECT_EQ(g.save().read("score_section", "last_color", 0), 5);
}

TEST(Palette, UnknownIdsLeaveTheDrawingColourAlone) {
    test::HeadlessGame h("palette2");
    Game& g = *h.game;
    // A colour set beforehand shows whether do_colors touched it: an id without a colour must
    // leave exactly this one in place.
    g.draw.set_color({1, 2, 3});
    for (double id : {0.0, 6.0, 14.0, -1.0}) {
        g.st.pallete = id;
        do_colors(g);
        EXPECT_EQ(g.draw.color(), (Color{1, 2, 3})) << id;
    }
    g.st.pallete = 9;
    do_colors(g);
    EXPECT_EQ(g.draw.color(), (Color{242, 117, 79}));
}

// The bar at 50 per cent on a bar 600 wide: x0 = 60, x1 = 660, fill 290 long.
struct Rect { double x1, y1, x2, y2; Color c; double alpha; };
// Sets the bar's geometry by hand instead of calling do_scaling and new_bar_width, so that every
// expected coordinate is a whole number. The track runs from 70 to 650, 10 in from each end, and
// half of its 580 is the fill of 290, ending at 360.
std::vector<Rect> bar_rects(int style) {
    test::HeadlessGame h("barstyle");
    Game& g = *h.game;
    g.st.view_width = 720;
    g.st.bar_width = 600;
    g.st.bar_start = 60;
    g.st.pallete = 4;
    g.st.bar_type = style;
    g.draw.begin_frame();
    draw_bar(g, 50);
    std::vector<Rect> out;
    for (auto& c : g.draw.list().cmds) out.push_back({c.x1, c.y1, c.x2, c.y2, c.color, c.alpha});
    return out;
}

// Every corner, colour and opacity of the bar's rectangles, in drawing order.
void expect_rects(const std::vector<Rect>& got, const std::vector<Rect>& want) {
    // A differing count ends the helper here, before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x1, want[i].x1) << i;
        EXPECT_EQ(got[i].y1, want[i].y1) << i;
        EXPECT_EQ(got[i].x2, want[i].x2) << i;
        EXPECT_EQ(got[i].y2, want[i].y2) << i;
        EXPECT_EQ(got[i].c, want[i].c) << i;
        EXPECT_DOUBLE_EQ(got[i].alpha, want[i].alpha) << i;
    }
}

// The order matters: the white slab, the track cut into it and the fill come first, then the
// scheme-coloured pieces over the outer 10 units at each end, which wipe the white there and leave
// the ends open.
TEST(Bar, StyleZeroAsDrawn) {
    const Color W{255, 255, 255}, S{20, 73, 85};
    std::vector<Rect> want = {{60, 621, 660, 661, W, 1}, {70, 631, 650, 651, S, 1}, {70, 631, 360, 651, W, 1},
                              {60, 621, 70, 661, S, 1},  {650, 621, 660, 661, S, 1}, {60, 662, 660, 668, S, 1}};
    expect_rects(bar_rects(0), want);
}

// Here the shade is a second rectangle, 30 % black over the scheme colour. The end pieces are
// drawn after it and so stay unshaded, and the strip below starts at 654, one unit inside the
// bar's lower edge.
TEST(Bar, StyleOneAsDrawn) {
    const Color W{255, 255, 255}, S{20, 73, 85}, B{0, 0, 0};
    std::vector<Rect> want = {{60, 627, 660, 655, S, 1}, {60, 627, 660, 655, B, 0.3}, {70, 627, 360, 655, W, 1},
                              {60, 627, 70, 655, S, 1},  {650, 627, 660, 655, S, 1},  {60, 654, 660, 666, S, 1}};
    expect_rects(bar_rects(1), want);
}

// Pixels of a headless screenshot of the title screen: the bar where the tables put it.
TEST(Bar, TheScreenshotShowsTheBarInBothStyles) {
    for (int style : {0, 1}) {
        test::HeadlessGame h("shot");
        // Colour and style are saved before start, so that the title screen comes up with them.
        h.game->save().write("score_section", "last_color", 4);
        h.game->save().write("score_section", "bar_type", style);
        h.start();
        // The opening cover takes 20 frames to clear; after 40 it no longer tints the pixels read
        // below.
        h.frames(40);
        Game& g = *h.game;
        const std::string path = h.dir + "/shot.png";
        ASSERT_TRUE(write_screenshot(g.draw.list(), h.metrics, 720, 1280, path));
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr);
        // RGBA32 lays the bytes out as red, green, blue, alpha on any machine, which is what `px`
        // reads. Rows are stepped by pitch, since a surface may pad them.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        auto px = [&](int x, int y) {
            const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
            return Color{p[0], p[1], p[2]};
        };
        const Color W{255, 255, 255}, S{20, 73, 85};
        const int mid = static_cast<int>(g.st.bar_start + g.st.bar_width / 2);
        EXPECT_EQ(px(mid, 400), S) << style;             // the background
        if (style == 0) {
            EXPECT_EQ(px(mid, 625), W);                   // the upper rail
            EXPECT_EQ(px(mid, 641), S);                   // the empty track
            EXPECT_EQ(px(mid, 656), W);                   // the lower rail
            EXPECT_EQ(px(static_cast<int>(g.st.bar_start) + 3, 641), S);   // open ends
        } else {
            // Seven tenths of 20, 73 and 85 are 14, 51.1 and 59.5. The margin of 2 allows for
            // rounding in the blend.
            const Color shaded{14, 51, 60};                // scheme colour under 30 % black
            const Color got = px(mid, 640);
            EXPECT_NEAR(got.r, shaded.r, 2); EXPECT_NEAR(got.g, shaded.g, 2); EXPECT_NEAR(got.b, shaded.b, 2);
            EXPECT_EQ(px(mid, 660), S);                    // the strip under the bar
        }
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(s);
    }
}

// `g` refers into `h`, so `h` must stay declared first: members are initialised in order of
// declaration.
struct RunTest : ::testing::Test {
    test::HeadlessGame h{"run"};
    Game& g = *h.game;
    void SetUp() override { h.start(); }
};

TEST_F(RunTest, TheBarStopsItselfAt100AndIsJudged) {
    g.create<stop_button>(0, 0);
    h.frames(6);
    // Set close to the end with the block off, the bar runs on by itself. It must stop at exactly
    // 100 and set the block, with no press of the button.
    g.st.percentage = 95;
    g.st.percentage_block = 0;
    h.frames(5);
    EXPECT_EQ(g.st.percentage, 100);
    EXPECT_EQ(g.st.percentage_block, 1);
    EXPECT_EQ(g.find<stop_button>()->active, 3);
    EXPECT_EQ(g.count<aftermath>(), 1);
    // Further frames at 100 must not judge the run again.
    h.frames(3);
    EXPECT_EQ(g.count<aftermath>(), 1);   // one set of marks
    EXPECT_EQ(g.st.percentage, 100);
}

TEST_F(RunTest, SchemeThirteenDrawsStyleZeroButKeepsTheStoredStyle) {
    g.save().write("score_section", "bar_type", 1);
    g.st.pallete = 13;
    g.st.bar_type = 1;
    h.frames(1);
    EXPECT_EQ(g.st.bar_type, 0);
    // The default of 0 differs from the stored 1, so a lost entry would fail here too.
    EXPECT_EQ(g.save().read("score_section", "bar_type", 0), 1);
}

TEST_F(RunTest, APauseChangesTheBarOnlyWhileTheTargetIsShown) {
    const double w0 = g.st.bar_width;
    // Without a percent_painter a pause must leave the width alone; creating one below is all that
    // changes between the two loops.
    for (int i = 0; i < 5; ++i) { g.queue({InputEvent::Type::Pause}); h.frames(1); }
    EXPECT_EQ(g.st.bar_width, w0);
    g.create<percent_painter>(0, 0);
    std::set<double> widths;
    for (int i = 0; i < 10; ++i) { g.queue({InputEvent::Type::Pause}); h.frames(1); widths.insert(g.st.bar_width); }
    // A new width may repeat an earlier one, so ten pauses need only show two different widths.
    EXPECT_GT(widths.size(), 1u);
    EXPECT_NEAR(g.st.bar_start, (g.st.view_width - g.st.bar_width) / 2, 1e-9);
}

TEST_F(RunTest, HoldingEscapeQuits) {
    int quits = 0;
    g.on_quit = [&] { ++quits; };
    // No key release follows, so the handler may be called more than once; the check asks for at
    // least one call.
    g.queue({InputEvent::Type::KeyDown, 0, 0, Key::escape});
    h.frames(1);
    EXPECT_GE(quits, 1);
}

TEST_F(RunTest, CoversTakeTheirFrames) {
    // The play screen clears in 20 frames; an exit cover changes screen after 5.
    EXPECT_EQ(g.count<smoothest_beginner>(), 1);
    // SetUp runs no frames, so the cover's count starts here: still there after the 19th, gone on
    // the 20th.
    h.frames(19);
    EXPECT_EQ(g.count<smoothest_beginner>(), 1);
    h.frames(1);
    EXPECT_EQ(g.count<smoothest_beginner>(), 0);
    g.create<extra_exitter>(0, 0);
    h.frames(4);
    EXPECT_EQ(g.room(), RoomId::Main_Room);
    EXPECT_EQ(g.count<extra_exitter>(), 1);
    h.frames(1);
    // The room's id is the same before and after, so the change shows only in the objects: the
    // exit cover is gone and a fresh opening cover stands in its place.
    EXPECT_EQ(g.room(), RoomId::Main_Room);   // a new play screen
    EXPECT_EQ(g.count<extra_exitter>(), 0);
    EXPECT_EQ(g.count<smoothest_beginner>(), 1);
}

} // namespace
} // namespace vel
