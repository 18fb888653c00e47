// The shop and the title's top row, where scripted play cannot reach: a failing save, the
// help overlay over the title's buttons, the cost figure's arithmetic and its ink, and the
// top row with the sound button in it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include "core/covers.hpp"
#include "core/help_overlay.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "shop/bartype_button.hpp"
#include "shop/color_scheme_parent.hpp"
#include "shop/currency_changer.hpp"
#include "shop/shop_button.hpp"
#include "shop/shop_controller.hpp"

namespace vel {
namespace {

// Stands in for the help overlay: any overlay of the help's kind blocks the buttons beneath.
class help_overlay : public HelpOverlay {
public:
    const char* kind() const override { return "help_overlay"; }
    bool tappable() const override { return false; }
};

// The sound button of the extras screens, as the top row sees it: the one in slot 2.
class sound_slot_button : public top_row_button_parent {
public:
    sound_slot_button() { slot = kSoundSlot; }
    const char* kind() const override { return "second_sound_button"; }
};

struct Shop : ::testing::Test {
    test::HeadlessGame h{"shop"};
    // Bound to the game that h made, so h has to be declared first; a test that put another Game
    // into h.game would leave g dangling.
    Game& g = *h.game;
    void SetUp() override {
        h.start();
        h.frames(3);
    }
    void enter_shop() {
        g.goto_room_now(RoomId::Shop_Room);
        h.frames(5);
    }
    int sounds(const char* name) const { return static_cast<int>(g.sound_count(name)); }
    std::string file() const { return test::read_text(h.dir + "/savedata.ini"); }
};

TEST_F(Shop, APurchaseOrASwitchWhoseWriteFailsDoesNotHappen) {
    enter_shop();
    g.st.hard_currency = 50;
    // Taken after the room change, so anything that entering the shop writes is already in it.
    const std::string before = file();
    g.save().fault_fn = [](FileStep s) { return s == FileStep::write ? ENOSPC : 0; };

    // In color_scheme a 2 is a scheme still for sale and a 1 is one that is owned, so this tap
    // tries to buy and the tap on color_button1 below tries to switch.
    h.tap(g.find<color_button3>());
    EXPECT_EQ(sounds("short_denial"), 1);
    EXPECT_EQ(sounds("bulls_eye"), 0);
    EXPECT_EQ(g.st.hard_currency, 50);
    EXPECT_EQ(g.st.color_scheme[3], 2);
    EXPECT_EQ(g.st.color_number, 4);
    EXPECT_FALSE(g.exists<currency_changer>());
    // Not a refusal for want of gems: no blink.
    EXPECT_FALSE(g.find<shop_controller>()->blinking_now());

    h.tap(g.find<color_button1>());
    EXPECT_EQ(g.st.color_scheme[1], 1);
    EXPECT_EQ(g.st.color_number, 4);
    EXPECT_EQ(sounds("short_denial"), 2);
    EXPECT_EQ(sounds("button_click"), 0);
    EXPECT_EQ(file(), before);

    // The disk takes writes again: the same taps buy and switch.
    g.save().fault_fn = nullptr;
    h.tap(g.find<color_button3>());
    EXPECT_EQ(g.st.hard_currency, 0);
    EXPECT_EQ(g.st.color_scheme[3], 1);
    // The fallback of -1 tells a stored 0 or 1 from a missing key. The scheme costs 50, so 50 - 50
    // leaves 0 in memory and in the file alike.
    EXPECT_EQ(g.save().read("color_section", "color_scheme3", -1), 1);
    EXPECT_EQ(g.save().read("score_section", "hard_currency", -1), 0);
    ASSERT_TRUE(g.exists<currency_changer>());
    EXPECT_EQ(g.find<currency_changer>()->cost_results, 50);
}

TEST_F(Shop, AStyleFlipThatCannotBeSavedDoesNotHappen) {
    auto* style = g.find<bartype_button>();
    ASSERT_NE(style, nullptr);
    h.frames(5);
    g.save().fault_fn = [](FileStep s) { return s == FileStep::write ? ENOSPC : 0; };
    h.tap(style);
    // The flip from 0 to 1 stands only if the write succeeds; otherwise the style reads 0 and the
    // denial sounds in place of the click.
    EXPECT_EQ(g.st.bar_type, 0);
    EXPECT_EQ(sounds("short_denial"), 1);
    EXPECT_EQ(sounds("button_click"), 0);
    g.save().fault_fn = nullptr;
    h.tap(style);
    EXPECT_EQ(g.st.bar_type, 1);
    EXPECT_EQ(sounds("button_click"), 1);
}

TEST_F(Shop, TheHelpOverlayBlocksTheShopAndStyleButtonsBeneathIt) {
    // Puts a known 0 in the file before its text is kept for comparison, so a bar_type of 1 saved
    // under the overlay would show up as a difference.
    g.save().write("score_section", "bar_type", 0);
    h.frames(10);
    auto* shop = g.find<shop_button>();
    auto* style = g.find<bartype_button>();
    ASSERT_TRUE(shop && style);
    Element* overlay = g.create<help_overlay>(0, 0);
    const std::string before = file();
    h.tap(shop);
    ASSERT_FALSE(g.exists<exiter_to_shop>());
    h.tap(style);
    g.st.bar_type = 1;   // a release on the switch without a press would save this
    // The press lands away from the switch and the release on it, each given a frame of its own to
    // be handled in.
    g.queue({InputEvent::Type::Press, 10, 900});
    h.frames(1);
    g.queue({InputEvent::Type::Release, style->x + 10, style->y + 10});
    h.frames(1);
    EXPECT_EQ(shop->active, 0);
    EXPECT_EQ(style->active, 0);
    EXPECT_EQ(g.st.bar_type, 1);
    EXPECT_EQ(sounds("button_click"), 0);
    EXPECT_EQ(file(), before);

    overlay->destroy();
    // Set back by hand so that the tap flips 0 to 1 again; the two clicks expected at the end are
    // this tap's and the shop's.
    g.st.bar_type = 0;
    h.tap(style);
    EXPECT_EQ(g.st.bar_type, 1);
    EXPECT_EQ(g.save().read("score_section", "bar_type", -1), 1);
    h.tap(shop);
    EXPECT_TRUE(g.exists<exiter_to_shop>());
    EXPECT_EQ(sounds("button_click"), 2);
}

TEST_F(Shop, TheCostFigureArrivesExactlyAtItsPlace) {
    enter_shop();
    auto* figure = g.create<currency_changer>(0, 0);
    // A place that the sine's arithmetic misses by a hair: 730 + (0.1 - 730) is not 0.1.
    figure->power_slide_to = 0.1;
    ASSERT_NE(figure->power_slide_from + std::sin(M_PI / 2) * (0.1 - figure->power_slide_from), 0.1);
    // The slide takes 20 frames: after 19 it is still under way, and on the twentieth x_power must
    // equal the target itself, which the sine formula alone would not give.
    h.frames(19);
    EXPECT_EQ(figure->disappearing, 0);
    h.frames(1);
    EXPECT_EQ(figure->disappearing, 1);
    EXPECT_EQ(figure->x_power, 0.1);
    EXPECT_EQ(figure->power_slide_now, 1);
    h.frames(30);
    EXPECT_EQ(figure->fade.mode, Fade::kOut);
    ASSERT_TRUE(h.run_until([&] { return !g.exists<currency_changer>(); }, 7));
}

TEST_F(Shop, TheCostFigureIsBlackInStyleOneAndTheCountStaysWhite) {
    for (double style : {0.0, 1.0}) {
        enter_shop();
        g.st.bar_type = style;
        g.st.hard_currency = 1000;
        h.tap(g.find<color_button3>());
        const Color ink = style == 1 ? Color{0, 0, 0} : Color{255, 255, 255};
        int seen = 0;
        for (const DrawnText& t : g.draw.texts()) {
            if (t.text == "-50") {
                EXPECT_EQ(t.color, ink) << style;
                EXPECT_LE(t.alpha, 0.28);
                ++seen;
            }
            if (t.text == "950") {
                EXPECT_EQ(t.color, (Color{255, 255, 255})) << style;
                ++seen;
            }
        }
        // Counts both texts, the price and 1000 - 50 = 950, so one that is not drawn, or is drawn
        // twice, fails here instead of slipping past the colour checks.
        EXPECT_EQ(seen, 2) << style;
        // Puts the scheme back up for sale in the file and in memory; left at 1, it would be owned
        // on the next pass and the tap would bring no cost figure.
        g.save().write("color_section", "color_scheme3", 2);
        g.st.color_scheme[3] = 2;
    }
}

TEST_F(Shop, TheTopRowHasFourSlotsWithTheSoundButtonAndThreeWithout) {
    const double ws = sheet_w(assets::small_button_sprite);
    for (bool sound : {false, true}) {
        g.goto_room_now(RoomId::Main_Room);
        for (auto* b : g.all<top_row_button_parent>()) b->destroy();
        // Made before the other two, whose places are checked with no frame run in between, so
        // they have to find it when they are created.
        if (sound) g.create<sound_slot_button>(0, 0);
        auto* style = g.create<bartype_button>(0, 0);
        auto* shop = g.create<shop_button>(0, 0);
        const int slots = sound ? 4 : 3;
        // The row is centred with gaps of 20. With a view of 700 and buttons of 100, three slots
        // start at (700 - 300 - 40) / 2 = 180, putting style at 300 and shop at 420; four start at
        // 120, putting style at 240 and shop at 480.
        const double x0 = (g.st.view_width - slots * ws - (slots - 1) * 20) / 2;
        EXPECT_EQ(style->x, x0 + ws + 20) << sound;
        EXPECT_EQ(shop->x, x0 + (slots - 1) * (ws + 20)) << sound;
        EXPECT_EQ(shop->slots, slots);
        EXPECT_EQ(shop->y, 10);
    }
}

} // namespace
} // namespace vel
