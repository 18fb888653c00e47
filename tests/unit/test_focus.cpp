// The focus of the keyboard and the gamepad: what takes it, how keys move it, and how a key
// or the gamepad's A presses a button through the same protocol as a finger.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/buttons.hpp"
#include "core/covers.hpp"
#include "core/overlay.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

using T = InputEvent::Type;

struct Pressable : ButtonBase {
    explicit Pressable(int rank = 0) : rank_(rank) {}
    const char* kind() const override { return "pressable"; }
    int focus_rank() const override { return rank_; }
    void on_create() override { w = 100, h = 50; }
    // Stays held in its action and is let go by the release anywhere, as the icon buttons.
    bool resets_on_release_anywhere() const override { return true; }
    void action() override { ++acted; }
    void on_back_key() override { ++backs; }
    void on_draw_focus() override { ++framed; }
    int acted = 0, backs = 0, framed = 0;
    int rank_;
};

struct Layer : Overlay {
    const char* kind() const override { return "layer"; }
    void on_press_anywhere() override { journal.push_back("press"); }
    void on_release_anywhere() override { journal.push_back("release"); }
    std::vector<std::string> journal;
};

struct Leaving : ScreenExit {
    const char* kind() const override { return "leaving"; }
};

struct FocusTest : ::testing::Test {
    test::HeadlessGame h{"focus"};
    Game& g = *h.game;
    void frames(int n) { h.frames(n); }
    void key(Key k, bool down) { g.queue({down ? T::KeyDown : T::KeyUp, 0, 0, k}); }
    void pad(PadButton b, bool down) { g.queue({down ? T::PadDown : T::PadUp, 0, 0, Key::space, b}); }
    // A press and release of the key, a frame each.
    void stroke(Key k) {
        key(k, true);
        frames(1);
        key(k, false);
        frames(1);
    }
    void press_at(const Element* e, T type) { g.queue({type, e->x + e->w / 2, e->y + e->h / 2}); }
};

TEST_F(FocusTest, TheFirstFocusTakesItAsItComesAndHasItBackWhenTheFocusedButtonGoes) {
    auto* other = g.create<Pressable>(0, 0);
    auto* first = g.create<Pressable>(0, 200, 1);
    frames(6);
    EXPECT_EQ(g.focus(), first);
    stroke(Key::tab);
    EXPECT_EQ(g.focus(), other) << "Tab goes on from the first focus";
    frames(3);
    EXPECT_EQ(g.focus(), other) << "and the focus stays where the player put it";
    other->active = 3;   // locked
    frames(1);
    EXPECT_EQ(g.focus(), first);
    first->fade.fade_out();
    frames(1);
    EXPECT_EQ(g.focus(), nullptr) << "nothing else can take it";
    auto* next = g.create<Pressable>(0, 400, 1);
    frames(1);
    EXPECT_EQ(g.focus(), next);
}

TEST_F(FocusTest, BeneathALayerNothingTakesTheFocusAndAnOverlayTakesItsOwnPress) {
    auto* button = g.create<Pressable>(0, 0, 1);
    frames(6);
    auto* overlay = g.create<Layer>(0, 0);
    frames(1);
    EXPECT_EQ(g.focus(), overlay);
    stroke(Key::tab);
    EXPECT_EQ(g.focus(), overlay) << "nothing beneath it to go to";
    stroke(Key::enter);
    EXPECT_EQ(overlay->journal, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(button->acted, 0);
    overlay->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), button) << "back to the first focus";
    // A way off: nothing takes the focus, and a key presses nothing.
    g.create<Leaving>(0, 0);
    frames(1);
    EXPECT_EQ(g.focus(), nullptr);
    stroke(Key::space);
    EXPECT_EQ(button->acted, 0);
}

// Drawn in front of a Layer, as the game's dialog stands over the help.
struct FrontLayer : Layer {
    const char* kind() const override { return "front_layer"; }
    int depth() const override { return Layer::depth() - 10; }
};

TEST_F(FocusTest, AnOverlayThatGoesGivesTheFocusBackToWhatHadItWhenItCame) {
    auto* first = g.create<Pressable>(0, 0, 1);
    auto* other = g.create<Pressable>(200, 0);
    frames(6);
    stroke(Key::tab);
    ASSERT_EQ(g.focus(), other);
    // Overlays over overlays give it back in turn.
    auto* help = g.create<Layer>(0, 0);
    frames(1);
    auto* dialog = g.create<FrontLayer>(0, 0);
    frames(1);
    EXPECT_EQ(g.focus(), dialog);
    dialog->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), help);
    help->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), other) << "not the first focus: the button the overlay came over";
    // Both going in one frame: what had it before the older one came.
    help = g.create<Layer>(0, 0);
    frames(1);
    dialog = g.create<FrontLayer>(0, 0);
    frames(1);
    help->destroy();
    dialog->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), other);
    // What can no longer take it (locked meanwhile) leaves it to the first focus.
    help = g.create<Layer>(0, 0);
    frames(1);
    other->active = 3;
    help->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), first);
    other->active = 0;
    stroke(Key::tab);
    ASSERT_EQ(g.focus(), other);
    // A press of the pointer on the overlay forgets where the keys had it.
    help = g.create<Layer>(0, 0);
    frames(1);
    g.queue({T::Press, 600, 600});
    frames(1);
    g.queue({T::Release, 600, 600});
    frames(1);
    help->destroy();
    frames(1);
    EXPECT_EQ(g.focus(), first);
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWayAndTabGoesInReadingOrder) {
    // Two rows of three 100 x 50 buttons, 150 apart, and one far down on the left.
    //   a b c
    //   d e f
    //   g
    std::vector<Pressable*> b;
    const double at[][2] = {{0, 0}, {150, 0}, {300, 0}, {0, 150}, {150, 160}, {300, 140}, {0, 600}};
    for (const auto& p : at) b.push_back(g.create<Pressable>(p[0], p[1]));
    frames(6);
    struct Case { int from; Key key; int to; };
    const Case cases[] = {
        {0, Key::right, 1}, {1, Key::right, 2}, {2, Key::right, 2},   // nothing further right
        {2, Key::left, 1},  {0, Key::down, 3},  {1, Key::down, 4},
        {4, Key::up, 1},    {4, Key::right, 5}, {5, Key::left, 4},    // rows a little uneven
        {3, Key::down, 6},  {6, Key::up, 3},    {6, Key::right, 4},   // out of line: the nearest that way
        {0, Key::tab, 1},   {2, Key::tab, 3},   {6, Key::tab, 0},     // rows, then round to the start
        {0, Key::backtab, 6}, {5, Key::backtab, 4},
    };
    for (const Case& c : cases) {
        // Put the focus on `from` by Tab from the start of the order.
        while (g.focus() != b[static_cast<size_t>(c.from)]) stroke(Key::tab);
        stroke(c.key);
        EXPECT_EQ(g.focus(), b[static_cast<size_t>(c.to)]) << "from " << c.from << " by " << key_name(c.key);
    }
}

TEST_F(FocusTest, AKeyPressesThroughTheButtonsProtocolOnceAtATime) {
    auto* b = g.create<Pressable>(0, 0, 1);
    frames(2);   // still fading in: the press does nothing, as a finger's would
    stroke(Key::space);
    EXPECT_EQ(b->acted, 0);
    EXPECT_EQ(b->active, 0);
    frames(4);
    key(Key::space, true);
    frames(1);
    EXPECT_EQ(b->active, 1) << "held on the key's press";
    EXPECT_EQ(b->acted, 0) << "acting on the release";
    key(Key::enter, true);   // a second key while the first holds presses nothing
    frames(1);
    key(Key::enter, false);
    frames(1);
    EXPECT_EQ(b->acted, 0);
    key(Key::space, false);
    frames(1);
    EXPECT_EQ(b->acted, 1);
    pad(PadButton::a, true);
    frames(1);
    pad(PadButton::a, false);
    frames(1);
    EXPECT_EQ(b->acted, 2) << "the gamepad's A presses as Space does";
}

TEST_F(FocusTest, AKeyOnAButtonThePointerHoldsPressesNothingTwice) {
    auto* b = g.create<Pressable>(0, 0, 1);
    frames(6);
    // The finger holds it; a key stroke meanwhile takes no hold and acts not.
    press_at(b, T::Press);
    frames(1);
    stroke(Key::space);
    EXPECT_EQ(b->acted, 0);
    press_at(b, T::Release);
    frames(1);
    EXPECT_EQ(b->acted, 1);
    // The key holds it; the finger's tap acts, and the key's release then finds nothing held.
    key(Key::enter, true);
    frames(1);
    press_at(b, T::Press);
    frames(1);
    press_at(b, T::Release);
    frames(1);
    key(Key::enter, false);
    frames(1);
    EXPECT_EQ(b->acted, 2);
}

TEST_F(FocusTest, MovingOffAHeldButtonOrPullingTheGamepadOutLetsItGoWithoutActing) {
    auto* a = g.create<Pressable>(0, 0, 1);
    auto* other = g.create<Pressable>(200, 0);
    frames(6);
    key(Key::space, true);
    frames(1);
    stroke(Key::right);
    EXPECT_EQ(g.focus(), other);
    EXPECT_EQ(a->active, 0) << "springs back as under a finger that slides off";
    key(Key::space, false);
    frames(1);
    EXPECT_EQ(a->acted + other->acted, 0);
    // The gamepad pulled out while its A holds the button: let go, no release, no action.
    pad(PadButton::a, true);
    frames(1);
    EXPECT_EQ(other->active, 1);
    g.queue({T::PadRemoved});
    frames(1);
    EXPECT_EQ(other->active, 0);
    EXPECT_FALSE(g.pad_down(PadButton::a));
    pad(PadButton::a, false);
    frames(1);
    EXPECT_EQ(other->acted, 0);
    // Plugged in again, it plays on.
    pad(PadButton::a, true);
    frames(1);
    pad(PadButton::a, false);
    frames(1);
    EXPECT_EQ(other->acted, 1);
}

TEST_F(FocusTest, TheFrameShowsOnceAKeyIsUsedAndGoesWithThePointerAsTheFocusGoesHome) {
    auto* b = g.create<Pressable>(0, 0, 1);
    auto* other = g.create<Pressable>(200, 0);
    frames(6);
    EXPECT_EQ(b->framed, 0) << "not before a key or the gamepad";
    pad(PadButton::dpright, true);
    frames(2);
    EXPECT_TRUE(g.focus_shown());
    EXPECT_EQ(g.focus(), other);
    EXPECT_EQ(other->framed, 2);
    g.queue({T::Press, 600, 600});   // the pointer, anywhere
    frames(1);
    EXPECT_FALSE(g.focus_shown());
    EXPECT_EQ(other->framed, 2);
    EXPECT_EQ(g.focus(), b) << "back to the first focus, unseen";
    // So a key pressed now presses the first focus, not what the arrows once went to.
    g.queue({T::Release, 600, 600});
    stroke(Key::space);
    EXPECT_EQ(b->acted, 1);
    EXPECT_EQ(other->acted, 0);
    EXPECT_TRUE(g.focus_shown());
}

TEST_F(FocusTest, TheGamepadsBAndBackAreTheBackKeyOnTheirRelease) {
    auto* b = g.create<Pressable>(0, 0, 1);
    frames(6);
    for (const PadButton back : {PadButton::b, PadButton::back}) {
        const int before = b->backs;
        pad(back, true);
        frames(1);
        EXPECT_EQ(b->backs, before);
        pad(back, false);
        frames(1);
        EXPECT_EQ(b->backs, before + 1) << pad_button_name(back);
    }
    pad(PadButton::x, true);
    pad(PadButton::x, false);
    frames(1);
    EXPECT_EQ(b->backs, 2);
    EXPECT_EQ(b->acted, 0);
}

// The title's top row stands at 0.25, and a button that calls the player (the new player's
// help, the shop while a scheme is affordable) pulses from there to full and back: its focus
// frame is whole all the while, as a resting button's is, not as faint as the pulse.
TEST(FocusFrame, OnTheTitlesTopRowItIsWholeWhileTheButtonPulses) {
    struct Case { const char* kind; const char* save; };
    const Case cases[] = {
        {"help_button", "tutorialhelp=1\n"},
        {"shop_button", "tutorialhelp=0\nhard_currency=60\n"},
        {"bartype_button", "tutorialhelp=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        test::HeadlessGame h("focus-pulse");
        test::write_text(h.dir + "/savedata.ini", std::string("[score_section]\ntutorial=0\n") + c.save);
        h.start();
        Game& g = *h.game;
        h.frames(40);
        for (int i = 0; i < 8 && !(g.focus() && std::string(g.focus()->kind()) == c.kind); ++i) {
            g.queue({T::KeyDown, 0, 0, Key::tab});
            h.frames(1);
            g.queue({T::KeyUp, 0, 0, Key::tab});
            h.frames(1);
        }
        const Element* b = g.focus();
        ASSERT_NE(b, nullptr);
        ASSERT_STREQ(b->kind(), c.kind);
        // Over a whole pulse, the top left bracket's bar along the top edge.
        double least = 2, lowest_level = 2;
        for (int f = 0; f < 90; ++f) {
            h.frames(1);
            lowest_level = std::min(lowest_level, get_field(g.focus(), "animation_var", 0));
            for (const DrawCmd& d : g.draw.list().cmds)
                if (d.type == DrawCmd::Type::Rect && d.x1 == b->x + kFocusInset && d.y1 == b->y + kFocusInset &&
                    d.y2 == b->y + kFocusInset + 5)
                    least = std::min(least, d.alpha);
        }
        EXPECT_DOUBLE_EQ(lowest_level, 0.25);
        EXPECT_DOUBLE_EQ(least, 1);
    }
}

TEST(InputNames, EveryKeyAndGamepadButtonHasANameThatReadsBack) {
    for (int i = 0; i < static_cast<int>(Key::count); ++i) {
        Key k;
        ASSERT_TRUE(key_by_name(key_name(static_cast<Key>(i)), k)) << i;
        EXPECT_EQ(static_cast<int>(k), i);
    }
    for (int i = 0; i < static_cast<int>(PadButton::count); ++i) {
        PadButton b;
        ASSERT_TRUE(pad_button_by_name(pad_button_name(static_cast<PadButton>(i)), b)) << i;
        EXPECT_EQ(static_cast<int>(b), i);
    }
    Key k;
    EXPECT_FALSE(key_by_name("shift", k));
    PadButton b;
    EXPECT_FALSE(pad_button_by_name("guide", b));
}

} // namespace
} // namespace vel
