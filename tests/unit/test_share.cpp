// Sharing a result from the results screen: the snapshot (its size on the display, what it
// shows, when it is written), the text alone when there is no picture of this result, and a
// share that RESTART overtakes. Then the rating prompt when the save does not take its flag.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <filesystem>
#include "core/dialog_box.hpp"
#include "core/help_overlay.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "results/achievements_button.hpp"
#include "results/highscore_button.hpp"
#include "results/restart_button.hpp"
#include "results/results_controller.hpp"
#include "results/share_button.hpp"

namespace fs = std::filesystem;

namespace vel {
namespace {

struct ShareTest : ::testing::Test {
    // The results screen of a classic run of 14, with its buttons fully shown.
    void open_results(test::HeadlessGame& h, double score = 14) {
        h.start();
        h.frames(3);
        h.game->st.current_score = score;
        h.game->st.best_score = score;
        h.game->goto_room_now(RoomId::Results_Room);
        ASSERT_TRUE(h.run_until([&] {
            auto* s = h.game->find<share_button>();
            return s && s->fade.shown();
        }, 500));
    }
    int events(test::HeadlessGame& h, const std::string& type) {
        int n = 0;
        for (const auto& e : h.game->events_since(0)) n += e.type == type;
        return n;
    }
    std::string value_of(test::HeadlessGame& h, const std::string& type) {
        for (const auto& e : h.game->events_since(0)) if (e.type == type) return e.value;
        return "";
    }
};

TEST_F(ShareTest, TheSnapshotIsTheUpperScreenAtTheDisplaysPixelsWrittenFiveFramesAfterTheTap) {
    struct Case { DeviceKind device; int w, h; int png_w, png_h; };
    for (const Case& c : {Case{DeviceKind::android, 1080, 1920, 1080, 1350}, Case{DeviceKind::desktop, 900, 1600, 900, 1125},
                          Case{DeviceKind::ios, 720, 1280, 720, 900}}) {
        test::HeadlessGame h("snapshot", c.device, c.w, c.h);
        open_results(h);
        const std::string path = h.dir + "/results_snapshot.png";
        h.tap(h.game->find<share_button>());
        EXPECT_TRUE(h.game->draw.list().app_surface);   // the capture of drawn frames is on
        h.frames(4);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(events(h, "share"), 0);
        h.frames(1);
        EXPECT_EQ(events(h, "share"), 1);
        EXPECT_EQ(value_of(h, "share"), "Just scored 14 on VELMORA! Are you as Force-sensitive?");
        EXPECT_EQ(value_of(h, "snapshot"), path);
        EXPECT_FALSE(h.game->draw.list().app_surface);   // and off again
        SDL_Surface* png = IMG_Load(path.c_str());
        ASSERT_NE(png, nullptr) << c.w;
        EXPECT_EQ(png->w, c.png_w);
        EXPECT_EQ(png->h, c.png_h);
        // Its last row is the screen's background beside the middle line: the buttons stand
        // below it and are not in the picture.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* row = static_cast<const unsigned char*>(rgb->pixels) + (rgb->h - 1) * rgb->pitch;
        const unsigned char* left = row + 4 * (rgb->w / 8);
        const unsigned char* corner = static_cast<const unsigned char*>(rgb->pixels);
        EXPECT_EQ(std::vector<int>(left, left + 3), std::vector<int>(corner, corner + 3));
        EXPECT_NE(std::vector<int>(left, left + 3), (std::vector<int>{255, 255, 255}));
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(png);
        // The button stays: a second share writes the picture anew.
        h.tap(h.game->find<share_button>());
        h.frames(5);
        EXPECT_EQ(events(h, "snapshot"), 2);
    }
}

TEST_F(ShareTest, WithoutACaptureTheTextGoesAloneAndAPictureTheFolderRefusesGoesFromMemory) {
    // No capture at all (a platform without one): the text goes without the picture, and an
    // earlier share's picture is not attached. A snapshot that cannot be written (a folder in
    // its place) still goes, from memory, with no path.
    {
        test::HeadlessGame h("no-capture");
        h.game = std::make_unique<Game>(Platform{&h.metrics, &h.audio, &h.services, nullptr}, h.dir);
        h.game->device = DeviceKind::android;
        test::write_text(h.dir + "/results_snapshot.png", "an earlier result");
        open_results(h);
        h.tap(h.game->find<share_button>());
        h.frames(5);
        EXPECT_EQ(events(h, "share"), 1);
        EXPECT_EQ(events(h, "snapshot"), 0);
        EXPECT_EQ(test::read_text(h.dir + "/results_snapshot.png"), "an earlier result");
    }
    {
        test::HeadlessGame h("no-write");
        fs::create_directory(h.dir + "/results_snapshot.png");
        open_results(h);
        h.tap(h.game->find<share_button>());
        h.frames(5);
        EXPECT_EQ(events(h, "share"), 1);
        EXPECT_EQ(events(h, "snapshot"), 1);
        EXPECT_EQ(value_of(h, "snapshot"), "");
        for (const auto& e : fs::directory_iterator(h.dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(ShareTest, RestartBeforeTheSnapshotSharesNothingAndSwitchesTheCaptureOff) {
    // The release on RESTART comes 2 to 5 frames after the share's: the last in the very frame
    // whose timers would take the snapshot.
    for (int wait : {0, 3}) {
        test::HeadlessGame h("overtaken");
        open_results(h);
        h.tap(h.game->find<share_button>());
        h.frames(wait);
        h.tap(h.game->find<restart_button>());
        h.frames(4);   // past the share's timer, before the screen changes
        ASSERT_EQ(h.game->room(), RoomId::Results_Room);
        EXPECT_FALSE(h.game->draw.list().app_surface) << wait;
        h.frames(20);
        EXPECT_EQ(h.game->room(), RoomId::Main_Room) << wait;
        EXPECT_EQ(events(h, "share"), 0) << wait;
        EXPECT_FALSE(fs::exists(h.dir + "/results_snapshot.png")) << wait;
    }
    // Removed before its timer, the button takes the capture with it.
    test::HeadlessGame h("removed");
    open_results(h);
    h.tap(h.game->find<share_button>());
    h.game->find<share_button>()->destroy();
    EXPECT_FALSE(h.game->draw.list().app_surface);
    h.frames(10);
    EXPECT_EQ(events(h, "share"), 0);
}

// A help overlay that stays: the extras screen's closes at the first release.
class help_overlay : public HelpOverlay {
public:
    const char* kind() const override { return "realhelp_cutscene"; }
    bool tappable() const override { return false; }
};

TEST_F(ShareTest, TheServiceButtonsTakeNoReleaseUnderTheHelpOverlay) {
    test::HeadlessGame h("overlay");
    h.services.available = true;
    h.services.is_signed_in = false;
    h.game->network = true;
    open_results(h);
    Element* overlay = h.game->create<help_overlay>(0, 0);
    const long before = h.game->event_total();
    h.tap(h.game->find<highscore_button>());
    h.tap(h.game->find<achievements_button>());
    h.tap(h.game->find<share_button>());
    h.frames(10);
    EXPECT_EQ(h.game->sound_count("button_click"), 0);
    EXPECT_EQ(h.game->event_total(), before);
    EXPECT_FALSE(h.game->draw.list().app_surface);
    overlay->destroy();
    h.tap(h.game->find<highscore_button>());
    h.tap(h.game->find<share_button>());
    h.frames(5);
    EXPECT_EQ(h.game->sound_count("button_click"), 2);
    EXPECT_EQ(events(h, "sign_in"), 1);
    EXPECT_EQ(events(h, "show_leaderboards"), 1);
    EXPECT_EQ(events(h, "share"), 1);
}

TEST(RatingPrompt, ASaveThatDoesNotTakeTheFlagAsksNothing) {
    // Asked once per installation means asked once the file says so: a save that refuses the
    // flag would otherwise bring the prompt at every new best, and so would one held
    // unreadable for the launch, whose flag reads 0 every time. The question, due, never
    // comes on screen.
    struct Case { FileStep step; int error; };
    for (const Case c : {Case{FileStep::write, ENOSPC}, Case{FileStep::open, EACCES}}) {
        SCOPED_TRACE(c.error);
        test::HeadlessGame h("rating-refused");
        h.start();
        h.frames(3);
        h.game->save().fault_fn = [c](FileStep s) { return s == c.step ? c.error : 0; };
        for (int screen = 0; screen < 2; ++screen) {
            h.game->st.best_score = 13;
            h.game->st.best_score_is = 1;
            h.game->goto_room_now(RoomId::Results_Room);
            ASSERT_TRUE(h.run_until([&] {
                auto* r = h.game->find<restart_button>();
                return r && r->fade.shown();
            }, 500));
            h.frames(2);
            EXPECT_FALSE(dialog_shown(*h.game));
        }
        EXPECT_EQ(h.game->save().held(), c.step == FileStep::open);
        for (const auto& e : h.game->events_since(0)) EXPECT_NE(e.type, "dialog");
    }
}

} // namespace
} // namespace vel
