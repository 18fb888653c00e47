// The corner icon that leaves a screen early: on the play screen in both modes, on the
// campaign map, in the shop and on the extras screen; the back-key confirmation, the tap,
// the boss music, the end of a run, the next turn and the help overlay.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "campaign/cutscene.hpp"
#include "campaign/help_cutscene.hpp"
#include "campaign/ultimate_cutscene.hpp"
#include "core/covers.hpp"
#include "core/exiter_to_campaign.hpp"
#include "core/instant_restart_button.hpp"
#include "engine/save_file.hpp"
#include "extras/exit_button.hpp"
#include "extras/help_button.hpp"
#include "extras/realhelp_cutscene.hpp"
#include "headless_game.hpp"
#include "turn/after_painter.hpp"
#include "turn/restarter.hpp"
#include "turn/score_painter.hpp"
#include "turn/start_button.hpp"
#include "turn/stop_button.hpp"

namespace vel {
namespace {

// Stands in for a kind that another screen or overlay brings: the icon knows it by name.
class stand_in : public Element {
public:
    explicit stand_in(std::string k) : kind_(std::move(k)) {}
    const char* kind() const override { return kind_.c_str(); }
    bool tappable() const override { return false; }

private:
    std::string kind_;
};

// Remembers every change of volume, with the time it was asked to take.
class VolumeSpy : public HeadlessAudio {
public:
    void volume(const std::string& name, double v, int ms) override {
        calls.emplace_back(name, v, ms);
        HeadlessAudio::volume(name, v, ms);
    }
    std::vector<std::tuple<std::string, double, int>> calls;
};

struct CornerIcon : ::testing::Test {
    test::HeadlessGame h{"corner"};
    Game& g = *h.game;

    // The play screen, on its title screen, without the help button, whose back key would
    // quit the game.
    void SetUp() override {
        h.start();
        g.find<help_button>()->destroy();
    }
    void new_title_screen() {
        g.goto_room_now(RoomId::Main_Room);
        g.find<help_button>()->destroy();
    }

    instant_restart_button* icon() { return g.find<instant_restart_button>(); }
    instant_restart_button* make_icon() {
        auto* i = g.create<instant_restart_button>(0, 0);
        h.frames(5);
        EXPECT_TRUE(level_is(i->fade.level, 0.25));
        EXPECT_EQ(i->fade.mode, 0);
        return i;
    }
    // The campaign map with the progress at `progress`, its own corner icon fully shown.
    instant_restart_button* go_to_map(int progress) {
        g.st.current_mission = progress;
        g.st.selected_mission = progress == 77 ? 76 : progress;
        g.goto_room_now(RoomId::Mission_Room);
        h.frames(5);
        EXPECT_TRUE(level_is(icon()->fade.level, 0.25));
        return icon();
    }
    // Another screen: its controller stands in for the one that screen will have.
    void go_to(RoomId room, const char* controller) {
        g.goto_room_now(room);
        g.create<stand_in>(0, 0, controller);
    }
    void back_key() {
        g.queue({InputEvent::Type::KeyDown, 0, 0, Key::backspace});
        g.queue({InputEvent::Type::KeyUp, 0, 0, Key::backspace});
        h.frames(1);
    }
    void press_at(double x, double y) { g.queue({InputEvent::Type::Press, x, y}); h.frames(1); }
    void release_at(double x, double y) { g.queue({InputEvent::Type::Release, x, y}); h.frames(1); }
    int clicks() const { return g.sound_count("button_click"); }
    int exits() const { return g.count<extra_exitter>() + g.count<exiter_to_campaign>(); }
    // The corner icon frame drawn in the last frame, or -1.
    int drawn_frame() const {
        for (const auto& c : g.draw.list().cmds)
            if (c.type == DrawCmd::Type::Sprite && c.sheet == assets::hud_buttons) return c.frame;
        return -1;
    }
    // From the title screen to a shown STOP, with the icon there as the first turn begins.
    void first_turn_with_icon() {
        ASSERT_TRUE(h.run_until([&] { auto* s = g.find<start_button>(); return s && level_is(s->fade.level, 1); }, 100));
        h.tap(g.find<start_button>());
        make_icon();
        ASSERT_TRUE(h.run_until([&] { auto* s = g.find<stop_button>(); return s && level_is(s->fade.level, 1); }, 400));
    }
    void stop_at(double stop, double target) {
        g.st.guess_percentage = target;
        ASSERT_TRUE(h.run_until([&] { return g.st.percentage == stop; }, 200));
        press_at(g.find<stop_button>()->x + 10, g.find<stop_button>()->y + 10);
    }
};

TEST_F(CornerIcon, OnTheTitleScreenItStandsInTheCornerAndFadesInToAQuarter) {
    auto* i = g.create<instant_restart_button>(0, 0);
    EXPECT_EQ(i->x, 10);
    EXPECT_EQ(i->y, 10);
    h.frames(4);
    EXPECT_NEAR(i->fade.level, 0.2, 1e-9);
    h.frames(1);
    EXPECT_TRUE(level_is(i->fade.level, 0.25));
    h.frames(10);
    EXPECT_TRUE(level_is(i->fade.level, 0.25));
    // Beside the sound icon when that one stands in the corner.
    g.create<stand_in>(0, 0, "sound_options");
    auto* second = g.create<instant_restart_button>(0, 0);
    EXPECT_EQ(second->x, 20 + sheet_w(assets::hud_buttons));
}

TEST_F(CornerIcon, AStyleThatIsNeitherZeroNorOneDrawsAsStyleZero) {
    // A hand-edited file can hold any number; the bar draws style 0 for it, and so does the icon.
    make_icon();
    for (double style : {2.0, -1.0, 1e300}) {
        g.st.bar_type = style;
        h.frames(1);
        EXPECT_EQ(drawn_frame(), 3) << style;
    }
}

TEST_F(CornerIcon, OneBackKeyArmsItForAHundredFrames) {
    for (double style : {0.0, 1.0}) {
        g.st.bar_type = style;
        auto* i = make_icon();
        h.frames(1);
        EXPECT_EQ(drawn_frame(), 3 + 5 * style);
        const int c0 = clicks();
        back_key();
        EXPECT_EQ(i->really, 1);
        EXPECT_EQ(clicks(), c0 + 1);
        EXPECT_EQ(drawn_frame(), 4 + 5 * style);   // the armed look
        h.frames(99);
        EXPECT_EQ(i->really, 1);
        EXPECT_EQ(clicks(), c0 + 1);
        EXPECT_EQ(exits(), 0);
        h.frames(1);
        EXPECT_EQ(i->really, 0);   // lapsed, with a click
        EXPECT_EQ(clicks(), c0 + 2);
        EXPECT_EQ(drawn_frame(), 3 + 5 * style);
        EXPECT_EQ(exits(), 0);
        EXPECT_EQ(g.room(), RoomId::Main_Room);
        i->destroy();
        h.frames(1);
    }
}

TEST_F(CornerIcon, TwoBackKeysWithinAHundredFramesLeaveTheRun) {
    struct Case { double mission; RoomId to; };
    for (const Case& c : {Case{0, RoomId::Main_Room}, Case{1, RoomId::Mission_Room}}) {
        new_title_screen();
        g.st.mission_toggled = c.mission;
        auto* i = make_icon();
        back_key();
        h.frames(99);
        const int c0 = clicks();
        back_key();   // 100 frames after the first, read before the arming lapses in that frame
        EXPECT_EQ(i->really, 2);
        EXPECT_EQ(i->active, 3);
        EXPECT_EQ(clicks(), c0 + 1);
        EXPECT_EQ(drawn_frame(), -1);   // hidden while the screen fades
        EXPECT_EQ(g.count<extra_exitter>(), c.mission == 0 ? 1 : 0);
        EXPECT_EQ(g.count<exiter_to_campaign>(), c.mission == 1 ? 1 : 0);
        // A third key while the screen fades starts no second way out.
        back_key();
        EXPECT_EQ(exits(), 1);
        EXPECT_EQ(clicks(), c0 + 1);
        ASSERT_TRUE(h.run_until([&] { return exits() == 0; }, 12)) << c.mission;   // the next screen
        EXPECT_EQ(g.room(), c.to);
        EXPECT_EQ(g.st.mission_toggled, c.mission);   // only the campaign map leaves mission mode
        if (c.to == RoomId::Main_Room) {
            EXPECT_EQ(g.count<smoothest_beginner>(), 1);   // a new run
        }
    }
}

TEST_F(CornerIcon, ATapLeavesAtOnceButOnlyAFullTapOnAShownIcon) {
    for (double mission : {0.0, 1.0}) {
        new_title_screen();
        g.st.mission_toggled = mission;
        const int c0 = clicks();
        auto* i = g.create<instant_restart_button>(0, 0);
        h.frames(2);
        h.tap(i);   // still fading in: not even a click
        EXPECT_EQ(clicks(), c0);
        EXPECT_EQ(exits(), 0);
        h.frames(5);
        // Pressed on it, slid off, released elsewhere.
        press_at(30, 30);
        EXPECT_EQ(i->active, 1);
        g.queue({InputEvent::Type::Move, 400, 400});
        h.frames(1);
        EXPECT_EQ(i->active, 0);
        release_at(400, 400);
        // Pressed elsewhere, released on it: a click, nothing more.
        press_at(400, 400);
        release_at(30, 30);
        EXPECT_EQ(clicks(), c0 + 1);
        EXPECT_EQ(exits(), 0);
        h.tap(i);
        EXPECT_EQ(clicks(), c0 + 2);
        EXPECT_EQ(i->active, 3);
        EXPECT_EQ(i->really, 0);
        EXPECT_EQ(g.count<extra_exitter>(), mission == 0 ? 1 : 0);
        EXPECT_EQ(g.count<exiter_to_campaign>(), mission == 1 ? 1 : 0);
        // The icon has left: further taps and keys add nothing.
        h.tap(i);
        back_key();
        EXPECT_EQ(exits(), 1);
        EXPECT_EQ(clicks(), c0 + 3);   // the tap's click, no more
        ASSERT_TRUE(h.run_until([&] { return g.room() != RoomId::Main_Room || !g.exists<instant_restart_button>(); }, 12));
        EXPECT_EQ(g.room(), mission == 0 ? RoomId::Main_Room : RoomId::Mission_Room);
    }
}

TEST_F(CornerIcon, OnTheCampaignMapOneBackKeyOrATapLeavesMissionMode) {
    for (bool by_key : {true, false}) {
        g.st.mission_toggled = 1;
        g.save().write("score_section", "mission_toggled", 1);
        auto* i = go_to_map(5);
        const int c0 = clicks();
        if (by_key) back_key(); else h.tap(i);
        EXPECT_EQ(g.st.mission_toggled, 0) << by_key;
        EXPECT_EQ(g.save().read("score_section", "mission_toggled", -1), 0) << by_key;
        EXPECT_EQ(g.count<extra_exitter>(), 1);
        EXPECT_EQ(g.count<exiter_to_campaign>(), 0);
        EXPECT_EQ(clicks(), c0 + 1);
        // The fade to the title screen began in the frame of the key or tap.
        h.frames(3);
        EXPECT_EQ(g.room(), RoomId::Mission_Room);
        h.frames(1);
        EXPECT_EQ(g.room(), RoomId::Main_Room) << by_key;
    }
}

TEST_F(CornerIcon, TheShopAndTheExtrasScreenLeaveOnOneBackKey) {
    // Both screens make their own icon. On the extras screen the mail button takes the key
    // first while it is unspent (tested with it); spent, it leaves the key to the icon. In the
    // shop the key is BACK's, which leaves silently, and the icon leaves it be.
    auto enter = [&](RoomId room) {
        g.goto_room_now(room);
        h.frames(5);
        if (auto* mail = g.find<exit_button>()) mail->fade.level = exit_button::kSpent;
        return icon();
    };
    for (RoomId room : {RoomId::Shop_Room, RoomId::Help_Room}) {
        const char* what = room_name(room);
        const bool shop = room == RoomId::Shop_Room;
        auto* i = enter(room);
        ASSERT_NE(i, nullptr) << what;
        const int c0 = clicks();
        back_key();
        EXPECT_EQ(i->really, shop ? 0 : 2) << what;
        EXPECT_EQ(clicks(), shop ? c0 : c0 + 1);
        EXPECT_EQ(g.count<extra_exitter>(), 1) << what;
        h.frames(4);
        EXPECT_EQ(g.room(), RoomId::Main_Room) << what;

        // The screen's own BACK has already started the fade for this key: the icon stays out.
        i = enter(room);
        g.create<extra_exitter>(0, 0);
        const int c1 = clicks();
        back_key();
        EXPECT_EQ(i->really, 0) << what;
        EXPECT_EQ(clicks(), c1);
        EXPECT_EQ(g.count<extra_exitter>(), 1);
        h.frames(5);
    }
}

TEST(CornerIconMusic, LeavingABossFightSwapsTheBossMusicForTheSoundtrack) {
    for (double mode : {2.0, 1.0}) {
        test::HeadlessGame h("corner-music");
        VolumeSpy audio;
        h.game = std::make_unique<Game>(Platform{&h.metrics, &audio, &h.services}, h.dir);
        Game& g = *h.game;
        h.start();
        g.st.mission_toggled = 1;
        g.st.sound_playing = mode;
        g.audio().play("soundtrack", 7, true);
        g.audio().play("boss_soundtrack", 7, true);
        auto* i = g.create<instant_restart_button>(0, 0);
        for (int f = 0; f < 5; ++f) g.frame();
        audio.calls.clear();
        const long before = g.sound_starts();
        g.queue({InputEvent::Type::Press, 30, 30});
        g.frame();
        g.queue({InputEvent::Type::Release, 30, 30});
        g.frame();
        ASSERT_EQ(g.count<exiter_to_campaign>(), 1);
        ASSERT_EQ(i->active, 3);
        if (mode == 2) {
            EXPECT_FALSE(audio.playing("boss_soundtrack"));
            EXPECT_TRUE(audio.playing("soundtrack"));
            int restarts = 0;
            for (const SoundStart& s : g.sounds_since(before)) {
                if (s.name == "soundtrack" && s.loop && s.priority == 7) ++restarts;
            }
            EXPECT_EQ(restarts, 1);
            ASSERT_FALSE(audio.calls.empty());
            EXPECT_EQ(audio.calls.back(), std::make_tuple(std::string("soundtrack"), 1.0, 50));
        } else {
            // Sounds only: the icon leaves the music alone.
            EXPECT_TRUE(audio.playing("boss_soundtrack"));
            for (const auto& call : audio.calls) EXPECT_NE(std::get<0>(call), "soundtrack");
            for (const SoundStart& s : g.sounds_since(before)) EXPECT_NE(s.name, "soundtrack");
        }
    }
}

TEST_F(CornerIcon, AGameOverFadesItOutAndTheEndOfTheRunLocksIt) {
    first_turn_with_icon();
    stop_at(5, 90);   // a miss of 85 with 30 energy
    ASSERT_TRUE(h.run_until([&] { return g.exists<after_painter>(); }, 200));
    ASSERT_EQ(g.st.situation, 4);
    auto* i = icon();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->fade.mode, 2);
    h.frames(1);
    ASSERT_LT(i->fade.level, 0.25);
    back_key();   // too late: no longer at a quarter
    EXPECT_EQ(i->really, 0);
    const long fading_from = g.frame_count();
    ASSERT_TRUE(h.run_until([&] { return icon() == nullptr; }, 10));
    EXPECT_LE(g.frame_count() - fading_from, 5);
    EXPECT_EQ(exits(), 0);
    ASSERT_TRUE(h.run_until([&] { return g.room() == RoomId::Results_Room; }, 400));
}

TEST_F(CornerIcon, TheEndOfAWonMissionLocksItAgainstTapsAndKeys) {
    // A won mission ends without a GAME OVER, so the icon is still at a quarter under the
    // end-of-run cover; its lock keeps the run on its way to the results.
    auto* i = make_icon();
    g.create<restarter>(0, 0);
    EXPECT_EQ(i->active, 3);
    const int c0 = clicks();
    h.tap(i);
    EXPECT_EQ(clicks(), c0 + 1);   // the click of every release on it
    back_key();
    back_key();
    EXPECT_EQ(exits(), 0);
    EXPECT_EQ(i->active, 3);
}

TEST_F(CornerIcon, TheNextTurnDisarmsIt) {
    first_turn_with_icon();
    stop_at(50, 50);
    ASSERT_TRUE(h.run_until([&] { auto* s = g.find<start_button>(); return s && level_is(s->fade.level, 1); }, 200));
    auto* i = icon();
    back_key();
    ASSERT_EQ(i->really, 1);
    const long armed_at = g.frame_count();
    h.tap(g.find<start_button>());
    ASSERT_TRUE(h.run_until([&] { return i->really == 0; }, 60));
    EXPECT_LT(g.frame_count() - armed_at, 100);   // the next turn, not the lapse
    EXPECT_TRUE(g.exists<score_painter>());
    // The next back key arms again rather than leaving.
    back_key();
    EXPECT_EQ(i->really, 1);
    EXPECT_EQ(exits(), 0);
}

TEST_F(CornerIcon, TheHelpOverlayHidesItAndTakesItsTapsAndKeys) {
    auto* i = make_icon();
    Element* overlay = g.create<realhelp_cutscene>(0, 0);
    h.frames(1);
    EXPECT_EQ(drawn_frame(), -1);
    h.tap(i);
    back_key();
    back_key();
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(i->really, 0);
    EXPECT_EQ(exits(), 0);
    overlay->destroy();
    h.frames(1);
    EXPECT_EQ(drawn_frame(), 3);
    back_key();
    EXPECT_EQ(i->really, 1);
    EXPECT_EQ(clicks(), 1);
}

// Every layer of the map takes its own taps and back key: the story screen and a boss's intro,
// the ending, the wait for lives. The icon beneath takes neither, so a back key on a story
// passes the story and does not also leave the map (and mission mode) behind it.
TEST_F(CornerIcon, TheMapsLayersTakeItsTapsAndBackKeys) {
    struct Case { const char* layer; int selection; };
    for (const Case& c : {Case{"story", 11}, Case{"boss intro", 10}, Case{"ending", 77}, Case{"wait", 5}}) {
        SCOPED_TRACE(c.layer);
        g.st.mission_toggled = 1;
        auto* i = go_to_map(77);
        g.st.selected_mission = c.selection;
        if (std::string(c.layer) == "wait") {
            // No lives, and the wait for them just begun (with lives back it would close at once).
            g.st.current_lives = 0;
            g.st.saved_date = g.now();
            g.create<help_cutscene>(0, 0);
        } else if (std::string(c.layer) == "ending") {
            g.create<ultimate_cutscene>(0, 0);
        } else {
            g.create<cutscene>(0, 0);
        }
        h.frames(30);   // the layer fully shown
        EXPECT_EQ(drawn_frame(), 3);   // still drawn, beneath the layer
        h.tap(i);
        EXPECT_EQ(exits(), 0);
        EXPECT_EQ(i->active, 0);
        back_key();
        EXPECT_EQ(exits(), 0);
        EXPECT_EQ(i->really, 0);
        EXPECT_EQ(g.st.mission_toggled, 1);
    }
}

} // namespace
} // namespace vel
