// The whole game with a save file it cannot read or write: it plays on, says so once on
// standard error and once in the window, and never writes over what it could not read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "backends/sdl/desktop_services.hpp"

namespace fs = std::filesystem;

namespace vel {
namespace {

using test::read_text;
using test::write_text;

// Under node (the web build's tests) standard error goes to the console past the descriptor
// that gtest's capture redirects, and node's file system makes no FIFOs: those parts run in
// the native build only.
#ifdef __EMSCRIPTEN__
constexpr bool kNative = false;
#else
constexpr bool kNative = true;
#endif

int count_of(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

// Big enough that reading it takes several chunks, so an error can strike part-way.
std::string saved_progress() {
    return "; " + std::string(150000, 'p') + "\n"
           "[score_section]\n"
           "hard_currency=480\n"
           "best_score=37\n"
           "current_mission=22\n"
           "campaign_available=1\n"
           "mission_toggled=1\n"
           "last_color=0\n";
}

FaultFn fail_from(FileStep step, int n, int error) {
    auto seen = std::make_shared<int>(0);
    return [=](FileStep s) { return s == step && ++*seen >= n ? error : 0; };
}

int notices(Game& g, const char* text) {
    int n = 0;
    for (const auto& t : g.draw.texts()) n += t.text == text;
    return n;
}

TEST(SaveProblems, AnUnreadableFileIsKeptWholeWhileTheGamePlaysOnTheDefaults) {
    test::HeadlessGame h("save-unreadable");
    write_text(h.dir + "/savedata.ini", saved_progress());
    Game& g = *h.game;
    g.save().fault_fn = fail_from(FileStep::read, 2, EIO);
    testing::internal::CaptureStderr();
    h.start();
    h.frames(3);
    EXPECT_EQ(g.room(), RoomId::Main_Room);
    EXPECT_EQ(g.st.hard_currency, 0);
    EXPECT_EQ(g.st.campaign_available, 0);
    EXPECT_EQ(notices(g, kSaveUnreadableNotice), 1);

    // A second run reads (and would write) again; the notice fades in its own time.
    g.goto_room(RoomId::Main_Room);
    h.frames(Game::kNoticeFrames);
    EXPECT_EQ(notices(g, kSaveUnreadableNotice), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    if (kNative) {
        EXPECT_EQ(count_of(err, "velmora: cannot read " + g.save().path() + " (" +
                                    std::generic_category().message(EIO) + ")"), 1) << err;
        EXPECT_EQ(count_of(err, "velmora:"), 1) << err;
    }
    EXPECT_EQ(read_text(h.dir + "/savedata.ini"), saved_progress());
    EXPECT_EQ(g.save().write("score_section", "hard_currency", 3), false);
}

TEST(SaveProblems, AFailingWriteIsToldOnceAndTheOldFileStays) {
    test::HeadlessGame h("save-unwritable");
    write_text(h.dir + "/savedata.ini", saved_progress());
    Game& g = *h.game;
    g.save().fault_fn = fail_from(FileStep::write, 1, ENOSPC);
    testing::internal::CaptureStderr();
    h.start();   // the start-up switches mission mode off, the run picks a colour: both fail
    h.frames(3);
    EXPECT_EQ(g.room(), RoomId::Main_Room);
    EXPECT_EQ(g.st.hard_currency, 480);   // still read from the old file
    EXPECT_EQ(notices(g, kSaveUnwritableNotice), 1);
    g.goto_room(RoomId::Main_Room);
    h.frames(10);
    const std::string err = testing::internal::GetCapturedStderr();
    if (kNative) {
        EXPECT_EQ(count_of(err, "velmora: cannot write " + g.save().path() + " (" +
                                    std::generic_category().message(ENOSPC) + "): progress is not being saved"), 1)
            << err;
        EXPECT_EQ(count_of(err, "velmora:"), 1) << err;
    }
    EXPECT_EQ(read_text(h.dir + "/savedata.ini"), saved_progress());
}

// The shipped program, through scripted play: things at the save file's name that no
// permission check lets through, and (when not root) the permissions themselves.
TEST(SaveProblems, TheProgramPlaysOnAndSaysSoOnce) {
    if (!kNative) GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
    struct Case {
        const char* name;
        void (*make)(const std::string& dir);
        const char* notice;
        const char* told;
        bool needs_non_root;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/savedata.ini").c_str(), 0644), 0); },
         kSaveUnreadableNotice, "cannot read", false},
        {"mode 000", [](const std::string& d) {
             write_text(d + "/savedata.ini", saved_progress());
             fs::permissions(d + "/savedata.ini", fs::perms::none);
         }, kSaveUnreadableNotice, "cannot read", true},
        {"a read-only folder", [](const std::string& d) {
             write_text(d + "/savedata.ini", saved_progress());
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         }, kSaveUnwritableNotice, "cannot write", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_non_root && geteuid() == 0) continue;
        const test::TempDir temp("save-program");
        const std::string dir = temp.path;
        const std::string script = dir + ".script";
        write_text(script, std::string("until room == \"Main_Room\" within 10\nframes 1\n"
                                       "expect text \"") + c.notice + "\" == 1\n"
                           "frames " + std::to_string(Game::kNoticeFrames) + "\n"
                           "expect text \"" + c.notice + "\" == 0\n"
                           "expect room == \"Main_Room\"\n");
        c.make(dir);
        const fs::file_type type = fs::symlink_status(dir + "/savedata.ini").type();
        const std::string command = std::string("timeout 120 ") + VELMORA_BINARY + " --headless --script '" + script +
                                    "' --save-dir '" + dir + "' 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string err;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) err.append(buf, n);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
        EXPECT_EQ(count_of(err, std::string("velmora: ") + c.told), 1) << err;
        EXPECT_EQ(count_of(err, "\n"), 1) << err;

        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(fs::symlink_status(dir + "/savedata.ini").type(), type);
        if (type == fs::file_type::regular) {
            fs::permissions(dir + "/savedata.ini", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(read_text(dir + "/savedata.ini"), saved_progress());
        }
        fs::remove_all(dir);
        fs::remove(script);
    }
}

// The desktop's local game service keeps its file the same way: what an interrupted write
// left goes at start, a link at the old temporary name is not followed, and a file it
// cannot read is left as it is.
TEST(SaveProblems, TheLocalGameServiceFileIsKeptTheSameWay) {
    const test::TempDir temp("service-file");
    const std::string dir = temp.path;
    const std::string victim = dir + "/victim.txt";
    write_text(victim, "someone else's file\n");
    write_text(dir + "/game_service.ini.tmp-half", "[achiev");
    {
        DesktopServices services(dir);
        EXPECT_FALSE(fs::exists(dir + "/game_service.ini.tmp-half"));
        fs::create_symlink(victim, dir + "/game_service.ini.tmp");
        services.post_achievement("ACH_SPECIALS_1");
        services.post_score("LB_CLASSIC_BEST", 37);
        services.post_score("LB_CLASSIC_BEST", 12);   // the best stays
        EXPECT_EQ(read_text(dir + "/game_service.ini"),
                  "[achievements]\nACH_SPECIALS_1=1\n\n[leaderboards]\nLB_CLASSIC_BEST=37\n");
        EXPECT_EQ(read_text(victim), "someone else's file\n");
    }
    fs::remove(dir + "/game_service.ini");
    if (!kNative) {
        fs::remove_all(dir);
        return;
    }
    ASSERT_EQ(mkfifo((dir + "/game_service.ini").c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    {
        DesktopServices services(dir);
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/game_service.ini.tmp")));
        services.post_achievement("ACH_SPECIALS_2");
        services.post_score("LB_CLASSIC_BEST", 40);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(err, "velmora: cannot read " + dir + "/game_service.ini"), 1) << err;
    EXPECT_EQ(fs::symlink_status(dir + "/game_service.ini").type(), fs::file_type::fifo);
    EXPECT_EQ(read_text(victim), "someone else's file\n");
    fs::remove_all(dir);
}

} // namespace
} // namespace vel
