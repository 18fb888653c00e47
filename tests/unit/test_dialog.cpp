// The game's own dialog, where scripted play cannot reach: nothing beneath it takes a press
// or the back key on the screens that show one, its buttons keep the button protocol, one
// dialog waits behind another, the desktop's lists and share report come up in it, and the
// longest texts stand inside the narrowest canvases.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>
#include "core/covers.hpp"
#include "core/dialog_box.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "backends/sdl/local_game_service.hpp"
#include "results/achievements.hpp"
#include "results/highscore_button.hpp"
#include "results/restart_button.hpp"
#include "results/results_controller.hpp"
#include "results/share_button.hpp"

namespace fs = std::filesystem;

namespace vel {
namespace {

// Hears every dialog's answer.
class answer_probe : public Element {
public:
    const char* kind() const override { return "answer_probe"; }
    void on_dialog_answer(int handle, bool yes) override { heard.push_back({handle, yes}); }
    std::vector<std::pair<int, bool>> heard;
};

void key(test::HeadlessGame& h, Key k) {
    h.game->queue({InputEvent::Type::KeyDown, 0, 0, k});
    h.frames(1);
    h.game->queue({InputEvent::Type::KeyUp, 0, 0, k});
    h.frames(1);
}

bool all_buttons_shown(Game& g) {
    int n = 0;
    for (auto* b : g.all<ButtonBase>()) {
        if (!b->fade.shown()) return false;
        ++n;
    }
    return n > 0;
}

dialog_button* button(Game& g, int which) {
    for (auto* b : g.all<dialog_button>()) if (b->which == which) return b;
    return nullptr;
}

TEST(Dialog, NothingBeneathItTakesAPressOrTheBackKeyWhichAnswersWithItsFirstButton) {
    // The two screens that show dialogs, each with every button up and a way off by the back
    // key (RESTART on the results screen, the exit on the extras screen).
    for (RoomId room : {RoomId::Results_Room, RoomId::Help_Room}) {
        SCOPED_TRACE(room_name(room));
        test::HeadlessGame h("dialog-modal");
        h.services.available = true;
        h.start();
        h.frames(3);
        Game& g = *h.game;
        g.st.current_score = 14;
        g.goto_room_now(room);
        ASSERT_TRUE(h.run_until([&] { return all_buttons_shown(g) && g.count<ButtonBase>() >= 4; }, 600));
        auto* probe = g.create<answer_probe>(0, 0);
        const int handle = show_message(g, "Best classic score: 41#(kept on this computer)");
        ASSERT_TRUE(h.run_until([&] { auto* ok = button(g, 0); return ok && ok->fade.shown(); }, 10));
        const long events = g.event_total();
        const long sounds = g.sound_starts();
        // A tap on the middle of every button beneath it (by place: a button that wrongly
        // acted could take its screen with it).
        std::vector<std::pair<double, double>> beneath;
        for (auto* b : g.all<ButtonBase>())
            if (!b->on_dialog()) beneath.push_back({b->x + b->w / 2, b->y + b->h / 2});
        for (auto [x, y] : beneath) {
            g.queue({InputEvent::Type::Press, x, y});
            h.frames(1);
            g.queue({InputEvent::Type::Release, x, y});
            h.frames(1);
        }
        h.frames(10);
        ASSERT_EQ(g.room(), room);
        EXPECT_FALSE(leaving_screen(g));
        EXPECT_EQ(g.sound_starts(), sounds) << "a button beneath clicked";
        EXPECT_EQ(g.event_total(), events) << "a button beneath acted";
        for (auto* b : g.all<ButtonBase>()) EXPECT_EQ(b->active, 0) << b->kind();
        EXPECT_TRUE(probe->heard.empty());
        // The back key is the dialog's, once: its OK clicks, and nothing beneath leaves.
        key(h, Key::backspace);
        EXPECT_EQ(probe->heard, (std::vector<std::pair<int, bool>>{{handle, false}}));
        EXPECT_EQ(g.sound_starts(), sounds + 1);
        EXPECT_EQ(g.sound_count("button_click"), 1);
        h.frames(10);
        EXPECT_FALSE(dialog_shown(g));
        EXPECT_EQ(g.room(), room);
        // With the dialog gone the same key leaves the screen again.
        key(h, Key::backspace);
        h.frames(30);
        EXPECT_EQ(g.room(), RoomId::Main_Room);
    }
}

TEST(Dialog, ItsButtonsTakeAPressOnlyFullyShownAndAnswerOnce) {
    test::HeadlessGame h("dialog-protocol");
    h.start();
    h.frames(3);
    Game& g = *h.game;
    auto* probe = g.create<answer_probe>(0, 0);
    const int handle = ask_question(g, "Would you like to rate our game?");
    ASSERT_NE(button(g, 1), nullptr);
    EXPECT_EQ(button(g, 0)->caption, "NO");
    EXPECT_EQ(button(g, 1)->caption, "YES");
    // Coming up: neither a tap nor the back key answers.
    h.tap(button(g, 1));
    key(h, Key::backspace);
    EXPECT_TRUE(probe->heard.empty());
    EXPECT_EQ(button(g, 1)->active, 0);
    h.frames(5);
    // Pressed and slid off: nothing, and the button springs back.
    dialog_button* yes = button(g, 1);
    g.queue({InputEvent::Type::Press, yes->x + 5, yes->y + 5});
    h.frames(1);
    EXPECT_EQ(yes->active, 1);
    g.queue({InputEvent::Type::Move, 5, 5});
    g.queue({InputEvent::Type::Release, 5, 5});
    h.frames(1);
    EXPECT_EQ(yes->active, 0);
    EXPECT_TRUE(probe->heard.empty());
    // A tap on YES answers yes, and locks both buttons while everything fades.
    h.tap(yes);
    EXPECT_EQ(probe->heard, (std::vector<std::pair<int, bool>>{{handle, true}}));
    EXPECT_EQ(yes->active, 3);
    EXPECT_EQ(button(g, 0)->active, 3);
    h.tap(button(g, 0));
    key(h, Key::backspace);
    EXPECT_EQ(probe->heard.size(), 1u);
    h.frames(5);
    EXPECT_FALSE(g.exists<dialog_box>());
    EXPECT_FALSE(g.exists<dialog_button>());
}

TEST(Dialog, OneAskedWhileAnotherIsUpWaitsAndComesUpWhenThatOneHasGone) {
    test::HeadlessGame h("dialog-queue");
    h.start();
    h.frames(3);
    Game& g = *h.game;
    auto* probe = g.create<answer_probe>(0, 0);
    const int message = show_message(g, "Share completed successfully with Mail.");
    int shown = 0;
    const int question = ask_question(g, "Rate?", [&] { return ++shown > 0; });
    const int dropped = ask_question(g, "Never seen", [] { return false; });
    EXPECT_NE(message, question);
    h.frames(20);
    // Only the first is up: one text, one button, one event.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(g.count<dialog_button>(), 1);
    EXPECT_EQ(g.event_count("message"), 1);
    EXPECT_EQ(g.event_count("dialog"), 0);
    int texts = 0;
    for (const auto& t : g.draw.texts()) texts += t.text == "Rate?";
    EXPECT_EQ(texts, 0);
    EXPECT_TRUE(dialog_shown(g));
    h.tap(button(g, 0));
    h.frames(6);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g.event_count("dialog", "Rate?"), 1);
    EXPECT_EQ(g.count<dialog_button>(), 2);
    h.services.answer(false);
    h.frames(7);
    // The question refused as it came up is gone without a trace.
    EXPECT_FALSE(dialog_shown(g));
    EXPECT_EQ(g.event_count("dialog"), 1);
    EXPECT_EQ(probe->heard, (std::vector<std::pair<int, bool>>{{message, false}, {question, false}}));
    (void)dropped;
}

TEST(Dialog, AShareThatWentNowhereSaysWhyAndACancelledOneSaysNothing) {
    test::HeadlessGame h("dialog-share-failed");
    h.start();
    h.frames(3);
    Game& g = *h.game;
    g.st.current_score = 14;
    g.goto_room_now(RoomId::Results_Room);
    ASSERT_TRUE(h.run_until([&] { auto* s = g.find<share_button>(); return s && s->fade.shown(); }, 600));
    const std::string why = "Could not share the result:#the text could not be put on the clipboard (no clipboard).";
    for (const std::string& name : {std::string(), why}) {
        h.tap(g.find<share_button>());
        h.frames(5);
        h.services.share_result(false, kOwnShareActivity, name);
        h.frames(1);
        EXPECT_EQ(g.event_count("message"), name.empty() ? 0 : 1) << name;
    }
    ASSERT_TRUE(g.exists<dialog_box>());
    EXPECT_EQ(g.find<dialog_box>()->text, why);
}

// The desktop's own facilities in the game: the lists and the share's report come up in the
// game's dialog, and a snapshot the save folder does not take still reaches the Pictures
// folder, from memory.
TEST(Dialog, OnTheDesktopTheListsAndTheSharesReportAreTheGamesDialog) {
    test::TempDir home("dialog-home");
    fs::create_directories(home.path + "/Pictures");
    const char* saved_home = std::getenv("HOME");
    const std::string keep_home = saved_home ? saved_home : "";
    setenv("HOME", home.path.c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        test::HeadlessGame h("dialog-desktop", DeviceKind::desktop);
        DesktopServices desktop(h.dir);
        h.game = std::make_unique<Game>(Platform{&h.metrics, &h.audio, &desktop, &h.capture}, h.dir);
        h.game->device = DeviceKind::desktop;
        Game& g = *h.game;
        fs::create_directory(h.dir + "/results_snapshot.png");   // the save folder takes no snapshot
        h.start();
        h.frames(3);
        g.st.current_score = 14;
        g.st.best_score = 14;
        g.goto_room_now(RoomId::Results_Room);
        ASSERT_TRUE(h.run_until([&] { auto* s = g.find<share_button>(); return s && s->fade.shown(); }, 600));

        h.tap(g.find<highscore_button>());
        ASSERT_TRUE(g.exists<dialog_box>());
        EXPECT_EQ(g.find<dialog_box>()->text, "Best classic score: 14#Campaign: none yet#(kept on this computer)");
        h.frames(5);
        h.tap(button(g, 0));
        h.frames(6);
        ASSERT_FALSE(dialog_shown(g));

        h.tap(g.find<share_button>());
        h.frames(6);
        std::vector<fs::path> pictures;
        for (const auto& e : fs::directory_iterator(home.path + "/Pictures")) pictures.push_back(e.path());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(test::read_text(pictures[0].string()).substr(0, 4), "\x89PNG");
        ASSERT_TRUE(g.exists<dialog_box>());
        EXPECT_EQ(g.find<dialog_box>()->text,
                  "Share completed successfully with your pictures and the clipboard: the picture is saved as#" +
                      pictures[0].string() + "#and the text is ready to paste.");
        h.game.reset();   // before the services it stands on
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (saved_home) setenv("HOME", keep_home.c_str(), 1);
}

TEST(Dialog, TheLongestTextsStandInsideTheNarrowestCanvases) {
    // The full list of achievements, the share's report with a long path that no space breaks,
    // and the rating question, on a 20:9 phone (548 wide), the desktop's narrowest window, a
    // 4:3 tablet and a wide desktop.
    struct Canvas { DeviceKind device; int w, h; };
    const Canvas canvases[] = {{DeviceKind::android, 1080, 2520}, {DeviceKind::desktop, 540, 960},
                               {DeviceKind::ios, 1536, 2048}, {DeviceKind::desktop, 1920, 1080}};
    for (const Canvas& c : canvases) {
        test::HeadlessGame h("dialog-fit", c.device, c.w, c.h);
        h.start();
        h.frames(3);
        Game& g = *h.game;
        LocalGameService service(h.dir);
        const std::string texts[] = {
            service.achievements_text(record_catalogue(g), "kept on this computer"),
            "Share completed successfully with your pictures and the clipboard: the picture is saved as#/home/"
            "a-player-with-a-long-name/Pictures/Screenshots-and-more/VELMORA 2026-12-23 20-41-07 (12).png#and the "
            "text is ready to paste.",
            kRatingQuestion,
        };
        for (const std::string& text : texts) {
            for (bool question : {false, true}) {
                SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + text.substr(0, 20));
                if (question) ask_question(g, text);
                else show_message(g, text);
                h.frames(6);
                const dialog_box* box = g.find<dialog_box>();
                ASSERT_NE(box, nullptr);
                const dialog_box::Layout l = box->layout();
                const double vw = g.st.view_width;
                EXPECT_GE(l.x, 0);
                EXPECT_LE(l.x + l.w, vw);
                EXPECT_GE(l.y, 0);
                EXPECT_LE(l.y + l.h, 1280);
                TextMetrics& m = g.metrics();
                for (const TextLine& line : m.layout(Font::mission_font, text, l.wrap))
                    EXPECT_LE(line.width * l.text_scale, l.w - 40 + 1e-6) << line.text;
                const double text_h = m.text_height(Font::mission_font, text, -1, l.wrap) * l.text_scale;
                EXPECT_LE(l.text_y + text_h / 2, l.button_y) << "the text runs into the buttons";
                for (auto* b : g.all<dialog_button>()) {
                    EXPECT_GE(b->x, l.x + 5);
                    EXPECT_LE(b->x + b->w, l.x + l.w - 5);
                    EXPECT_LE(b->y + b->h, l.y + l.h - 5);
                }
                if (question) {
                    EXPECT_LE(button(g, 0)->x + button(g, 0)->w, button(g, 1)->x) << "NO and YES overlap";
                }
                key(h, Key::backspace);
                h.frames(6);
                ASSERT_FALSE(dialog_shown(g));
            }
        }
    }
}

} // namespace
} // namespace vel
