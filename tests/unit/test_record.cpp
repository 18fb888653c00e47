// --record: a play in the window replays to the same end. The window's recorder is fed what
// the window feeds it (each input before its frame, the frames as they run) over a game whose
// facilities are the desktop's (its local game service, whose lists are texts in the game's
// dialog, and a share layer that reports at once), and its recording is replayed by the
// program, whose facilities are the scripted ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sys/wait.h>
#ifndef __EMSCRIPTEN__
#include <nlohmann/json.hpp>
#endif
#include "app/host.hpp"
#include "app/recorder.hpp"
#include "app/script.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "backends/sdl/desktop_share.hpp"
#include "core/dialog_box.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

#ifndef __EMSCRIPTEN__   // replays by running the program, which node cannot

using T = InputEvent::Type;

// The desktop's facilities, with the two that leave the computer kept in: a link is noted, not
// opened, and the share reports as the desktop's does when the picture and the text both went.
class Desktop : public DesktopServices {
public:
    using DesktopServices::DesktopServices;
    void open_url(const std::string& url) override { opened.push_back(url); }
    void share(const std::string&, const std::vector<unsigned char>& png, const std::string&) override {
        const KeptPicture kept{"/home/player/Pictures/VELMORA 2026-12-23 20-41-07.png", ""};
        report_ = describe_desktop_share(!png.empty(), kept, true, "");
    }
    bool poll_share(bool& completed, int& activity, std::string& name) override {
        if (!report_) return false;
        completed = report_->completed;
        activity = kOwnShareActivity;
        name = report_->name;
        report_.reset();
        return true;
    }
    void forget_share() override { report_.reset(); }
    std::vector<std::string> opened;

private:
    std::optional<DesktopShare> report_;
};

// Only what the dump asks of its host: the game.
struct GameOnly : Host {
    explicit GameOnly(Game& g) : g_(g) {}
    Game& game() override { return g_; }
    void start_game() override {}
    ScriptedServices& scripted() override { return unused_; }
    bool frame() override { return false; }
    bool screenshot(const std::string&) override { return false; }
    Game& g_;
    ScriptedServices unused_{[](const std::string&, const std::string&) {}};
};

// A play as the window runs it with --record.
struct WindowPlay {
    explicit WindowPlay(const std::string& save) : metrics(VELMORA_FONT_DIR), capture(metrics), desktop(save) {
        game = std::make_unique<Game>(Platform{&metrics, &audio, &services, &capture}, save);
    }
    void start(const std::string& recording) {
        game->device = DeviceKind::linux_desktop;
        game->display_w = 600;
        game->display_h = 1000;
        install_rooms(*game);
        ASSERT_TRUE(rec.open(recording));
        const unsigned seed = 4711;
        game->pin_seed(seed);
        game->set_now(rec.header(*game, seed, game->now(), services));
        game->start();
    }
    void in(const InputEvent& e) {
        game->queue(e);
        rec.input(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame();
            audio.tick(kFrameSeconds);
            rec.frame_done();
        }
    }
    void key(Key k) {
        in({T::KeyDown, 0, 0, k});
        frames(1);
        in({T::KeyUp, 0, 0, k});
        frames(1);
    }
    bool until(const std::function<bool()>& done, int limit) {
        for (int f = 0; f < limit && !done(); ++f) frames(1);
        return done();
    }
    std::string focus() const { return game->focus() ? game->focus()->kind() : ""; }
    // Tab until `kind` has the focus.
    bool tab_to(const std::string& kind) {
        for (int n = 0; n < 12 && focus() != kind; ++n) key(Key::tab);
        return focus() == kind;
    }
    // Waits for the game's dialog to be ready, and answers it with the key.
    bool answer_dialog_with(Key k) {
        if (!until([&] { auto* b = game->find_kind("dialog_button"); return b && get_field(b, "animation_var") >= 1; }, 60))
            return false;
        key(k);
        return until([&] { return game->count_kind("dialog_box") == 0; }, 60);
    }

    TtfMetrics metrics;
    HeadlessAudio audio;
    HeadlessCapture capture;
    Desktop desktop;
    Recorder rec;
    RecordedServices services{desktop, rec};
    std::unique_ptr<Game> game;
};

// The dump, less what the two runs count differently: the frames the script ran (the play ran
// none) and the events (the window's facilities record none).
nlohmann::json comparable(const std::string& dump) {
    nlohmann::json j = nlohmann::json::parse(dump, nullptr, false);
    if (j.is_object()) {
        j.erase("frame");
        j.erase("events");
    }
    return j;
}

struct Replayed {
    int code = -1;
    std::string err;
    std::string dump;
};

// Runs `script` headless from a save folder holding `save`, and dumps at its end.
Replayed replay(const test::TempDir& dir, const std::string& name, const std::string& script, const std::string& save) {
    const std::string folder = dir / name;
    std::filesystem::create_directories(folder);
    test::write_text(folder + "/savedata.ini", save);
    test::write_text(dir / (name + ".script"), script + "dump\n");
    const std::string command = std::string(VELMORA_BINARY) + " --headless --script '" + dir / (name + ".script") +
                                "' --save-dir '" + folder + "' --dump '" + dir / (name + ".json") + "' 2>&1";
    Replayed r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.err += buf;
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.dump = test::read_text(dir / (name + ".json"));
    return r;
}

TEST(Record, APlayWithTheDesktopsFacilitiesReplaysToTheSameEnd) {
    test::TempDir dir("record");
    const std::string save = "[score_section]\ntutorialhelp=0\n";
    std::filesystem::create_directories(dir / "played");
    test::write_text(dir / "played/savedata.ini", save);
    WindowPlay play(dir / "played");
    play.start(dir / "play.script");
    Game& g = *play.game;

    // The extras screen: the scores in the game's dialog, OK, then Up and Space.
    play.frames(25);
    ASSERT_TRUE(play.tab_to("extras_button"));
    play.key(Key::space);
    ASSERT_TRUE(play.until([&] { return g.room() == RoomId::Help_Room; }, 20));
    ASSERT_TRUE(play.until([&] { return get_field(g.find_kind("highscore_button"), "animation_var") >= 1; }, 30));
    ASSERT_TRUE(play.tab_to("highscore_button"));
    play.key(Key::space);
    ASSERT_EQ(g.count_kind("dialog_box"), 1) << "the desktop's service shows its list in the game's dialog";
    ASSERT_TRUE(play.answer_dialog_with(Key::space));
    play.key(Key::up);
    play.key(Key::space);
    play.frames(10);
    // the achievements' list, closed by the back key; a pointer moved on the way, to the last
    // digit of its place
    ASSERT_TRUE(play.tab_to("achievements_button"));
    play.in({T::Move, 123.45678912345, 456.78912345678});
    play.key(Key::enter);
    ASSERT_TRUE(play.answer_dialog_with(Key::backspace));
    play.key(Key::backspace);
    ASSERT_TRUE(play.until([&] { return g.room() == RoomId::Main_Room; }, 30));

    // A classic run, whose results the service cannot keep (its file cannot be read):
    // it goes unavailable as the run ends, and the progress it would have marked stays unmarked.
    play.desktop.game_service().fault_fn = [](FileStep s) { return s == FileStep::read ? EIO : 0; };
    ASSERT_TRUE(play.until([&] { return get_field(g.find_kind("start_button"), "animation_var") >= 1; }, 60));
    ASSERT_EQ(play.focus(), "start_button");
    play.key(Key::space);
    for (int f = 0; f < 20000 && g.room() != RoomId::Results_Room; ++f) {
        if (play.focus() == "stop_button" && g.st.percentage_block == 0 && g.st.percentage > 0) play.key(Key::space);
        else play.frames(1);
    }
    ASSERT_EQ(g.room(), RoomId::Results_Room);
    ASSERT_FALSE(play.desktop.service_available());
    // The share: its report, at once, in the game's dialog; then the back key leaves.
    ASSERT_TRUE(play.until([&] { return get_field(g.find_kind("share_button"), "animation_var") >= 1; }, 600));
    if (g.count_kind("dialog_box") > 0) {   // the rating's question
        ASSERT_TRUE(play.answer_dialog_with(Key::backspace));
    }
    ASSERT_TRUE(play.tab_to("share_button"));
    play.key(Key::space);
    ASSERT_TRUE(play.until([&] { return g.count_kind("dialog_box") > 0; }, 30));
    const std::string shared = g.find<dialog_box>()->text;
    ASSERT_NE(shared.find("/home/player/Pictures/VELMORA"), std::string::npos) << shared;
    ASSERT_TRUE(play.answer_dialog_with(Key::space));
    play.key(Key::backspace);
    ASSERT_TRUE(play.until([&] { return g.room() == RoomId::Main_Room; }, 60));
    // The scores again: the service that went says nothing now.
    ASSERT_TRUE(play.until([&] { return get_field(g.find_kind("extras_button"), "animation_var") >= 0.25; }, 60));
    ASSERT_TRUE(play.tab_to("extras_button"));
    play.key(Key::space);
    ASSERT_TRUE(play.until([&] { return get_field(g.find_kind("highscore_button"), "animation_var") >= 1; }, 60));
    ASSERT_TRUE(play.tab_to("highscore_button"));
    play.key(Key::space);
    play.frames(30);
    ASSERT_EQ(g.count_kind("dialog_box"), 0);
    play.rec.finish();

    GameOnly host(g);
    const std::string played = ScriptRunner(host, "").dump_json();
    const std::string recording = test::read_text(dir / "play.script");
    for (const char* said : {"\nservice available\nsigned-in yes\nnetwork off\n", "\nservice leaderboards \"",
                             "\nservice achievements \"", "\nservice unavailable\n", "\nshare completed -1 \"your pictures",
                             "\nmove 123.45678912345 456.78912345678\n"})
        EXPECT_NE(recording.find(said), std::string::npos) << said << " in\n" << recording;

    const Replayed again = replay(dir, "replayed", recording, save);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    const nlohmann::json end = comparable(played);
    ASSERT_TRUE(end.is_object()) << played;
    EXPECT_EQ(end["room"], "Help_Room");
    EXPECT_EQ(comparable(again.dump), end);

    // A recording made before the facilities were written replays as it always has; it ends
    // elsewhere, as such recordings did, with the scripted facilities' defaults.
    const std::regex facilities("\n(service|signed-in|network|share) [^\n]*");
    const std::string old = std::regex_replace(recording, facilities, "");
    const Replayed before = replay(dir, "old", old, save);
    ASSERT_EQ(before.code, 0) << before.err;
    const nlohmann::json elsewhere = comparable(before.dump);
    ASSERT_TRUE(elsewhere.is_object()) << before.dump;
    EXPECT_NE(elsewhere, end);
}
#endif

} // namespace
} // namespace vel
