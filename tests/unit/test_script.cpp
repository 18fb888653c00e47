// Scripted play as an outside checker sees it: the program's exit code and the one line it
// writes on standard error, for a line that holds, one that fails and one that cannot be
// understood, a word at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <nlohmann/json.hpp>
#endif
#include "headless_game.hpp"

namespace vel {
namespace {

struct Outcome {
    int code;
    std::string err;
};

// Runs `script` headless in a fresh folder; `args` are more options, with %d standing for
// that folder. Standard output goes to `out` (a path).
// Runs a shell command line: its exit code and what it wrote on standard error (and on
// standard output, where the command line sends it there).
Outcome run_command(const std::string& command) {
    Outcome o{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) o.err += buf;
    const int status = pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

Outcome run_script(const std::string& script, const std::string& args = "", const std::string& out = "/dev/null") {
    test::TempDir dir("script");
    std::ofstream(dir / "test.script") << script;
    std::string extra = args;
    for (size_t at; (at = extra.find("%d")) != std::string::npos;) extra.replace(at, 2, dir.path);
    const std::string command = std::string(VELMORA_BINARY) + " --headless --script " + (dir / "test.script") +
                                " --save-dir " + (dir / "save") + " " + extra + " 2>&1 >" + out;
    return run_command(command);
}

TEST(Script, EachWordHoldsFailsOrIsNotUnderstood) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
    struct Case { const char* script; int code; const char* err; };
    const Case cases[] = {
        {"seed 3\nframes 2\nexpect room == \"Main_Room\"\n", 0, ""},
        {"frames 1\nexpect percentage == 999\n", 1, "script line 2: expect percentage == 999: found left 0, right 999"},
        {"until percentage == 5 within 3\n", 1, "not within 3 frames; left 0, right 5"},
        {"frobnicate 1\n", 2, "script line 1: frobnicate 1: unknown command frobnicate"},
        {"frames many\n", 2, "expected a number for frames"},
        {"frames 1 2\n", 2, "wrong number of words for frames"},
        {"tap nobody\n", 2, "no live element nobody"},
        {"key f13\n", 2, "unknown key f13"},
        {"service maybe\n", 2, "service available|unavailable"},
        {"service leaderboards unquoted\n", 2, "service leaderboards \"TEXT\""},
        {"service achievements\n", 2, "service achievements \"TEXT\""},
        {"share failed\n", 2, "wrong number of words for share"},
        {"goto Nowhere_Room\n", 2, "unknown room Nowhere_Room"},
        {"expect nosuch == 1\n", 2, "unknown name nosuch"},
        // An unknown field of a live element is an error that names it, whether read or set.
        {"expect controllior.fade_out_speed == 0\n", 2, "unknown field controllior.fade_out_speed"},
        {"set controllior.fade_out_speed 1\n", 2, "unknown name controllior.fade_out_speed"},
        {"set controllior.bossmission_fill 1\nexpect controllior.bossmission_fill == 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = run_script(c.script);
        EXPECT_EQ(o.code, c.code);
        if (*c.err) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        } else {
            EXPECT_EQ(o.err, "");
        }
    }
}

// Strict play: a number a word cannot hold, a count below zero, a date that does not exist,
// a script that is a folder, a dump or a display that cannot be, each stop the program with
// its exit code and one line on standard error, the bytes of the script shown escaped. The
// old forms beside them still hold.
TEST(Script, StrictNumbersFilesAndOptions) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
    struct Case { const char* script; const char* args; const char* out; int code; const char* err; };
    const Case cases[] = {
        {"frames 1e19\n", "", "/dev/null", 2,
         "script line 1: frames 1e19: expected a number for frames (a whole number from 0 to 2147483647), found 1e19"},
        {"until frame > 3 within 1e300\n", "", "/dev/null", 2, "expected a number for within"},
        {"until frame > 3 within -1\n", "", "/dev/null", 2, "expected a number for within"},
        {"seed 1e300\n", "", "/dev/null", 2, "expected a number for seed"},
        {"frames 1\ntap start_button 1e300\n", "", "/dev/null", 2, "script line 2: tap start_button 1e300: expected a number for index"},
        {"tap 1e300 5\n", "", "/dev/null", 2, "expected a number for x"},
        {"drag 100 100 200 200 -3\n", "", "/dev/null", 2, "expected a number for frames"},
        {"wait 1e300\n", "", "/dev/null", 2, "expected a number for minutes"},
        {"frames 0x10\n", "", "/dev/null", 2, "expected a number for frames"},
        {"expect color_scheme[2147483648] == 1\n", "", "/dev/null", 2,
         "expected a number for the index in color_scheme[2147483648]"},
        {"goto Main_Room\nframes 1\nset diamond_bursts.particles 1e10\n", "", "/dev/null", 2,
         "expected a number for diamond_bursts.particles (a whole number from -2147483648 to 2147483647)"},
        {"now -2147483648-01-01 00:00\n", "", "/dev/null", 2, "bad date-time"},
        {"now 2026-02-29 12:00\n", "", "/dev/null", 2, "bad date-time"},
        {"frames 1\x1b[2J\x01\xff\n", "", "/dev/null", 2, "script line 1: frames 1\\x1b[2J\\x01\\xff: expected"},
        {"frames 1\n", "--script %d", "/dev/null", 2, "cannot read the script: it is a folder"},
        {"frames 1\ndump\n", "--dump /nonexistent-velmora/dump.json", "/dev/null", 1,
         "script line 2: dump: could not write /nonexistent-velmora/dump.json"},
        {"frames 1\ndump\n", "", "/dev/full", 1, "could not write the dump to standard output"},
        {"frames 1\n", "--display 720x1280junk", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 4294968016x1280", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 8193x8193", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--frames many", "/dev/null", 2, "velmora: --frames takes a whole number"},
        // A display is digits, x, digits, and nothing else.
        {"frames 1\n", "--display ' 720x1280'", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display '720x1280 '", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display +720x1280", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 1e3x1280", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 720.0x1280", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 720x-1280", "/dev/null", 2, "velmora: --display takes WxH"},
        {"frames 1\n", "--display 720X1280", "/dev/null", 2, "velmora: --display takes WxH"},
        // An empty folder or file (an unset variable) is no default.
        {"frames 1\n", "--save-dir ''", "/dev/null", 2, "velmora: --save-dir needs a value, found an empty one"},
        {"frames 1\ndump\n", "--dump ''", "/dev/null", 2, "velmora: --dump needs a value, found an empty one"},
        {"frames 1\n", "\"--$(printf '\\033')\"", "/dev/null", 2, "velmora: unknown option --\\x1b"},
        // The old forms, at the edges of what they take.
        {"seed -5\nnow 2028-02-29 23:59:60\nwait -90.5\nframes 0\nuntil frame >= 0 within 0\n"
         "drag -20 1300.5 30 40 0\ntap -1 -1\nexpect frame == 3\nexpect percentage < 1e300\n",
         "--display 8192x1", "/dev/null", 0, ""},
        {"expect view_width == 540\n", "--display 0540x01280", "/dev/null", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.args);
        const Outcome o = run_script(c.script, c.args, c.out);
        EXPECT_EQ(o.code, c.code);
        if (!*c.err) {
            EXPECT_EQ(o.err, "");
            continue;
        }
        // The error is the first line, whole, and nothing in it but what a terminal shows.
        const std::string first = o.err.substr(0, o.err.find('\n'));
        EXPECT_NE(first.find(c.err), std::string::npos) << o.err;
        for (const unsigned char ch : first) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << o.err;
        // Only the command line's errors are followed by more: how to call the program.
        const std::string rest = o.err.substr(first.size());
        if (first.rfind("velmora: ", 0) == 0) EXPECT_EQ(rest.rfind("\nusage: velmora", 0), 0u) << o.err;
        else EXPECT_EQ(rest, "\n");
    }
}

// `set` takes only what its field can hold: past it, one line names the field and the range,
// on the screen where the field lives, before the value reaches a look-up or a conversion.
TEST(Script, SetTakesOnlyWhatTheFieldCanHold) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
    const std::string story = "store score_section tutorial 0\nstore score_section campaign_available 1\n"
                              "store score_section current_mission 10\ngoto Starting_Room\ngoto Mission_Room\nframes 10\n";
    const std::string results = "set current_score 14\ngoto Results_Room\nframes 200\n";
    struct Case { std::string script; const char* err; };
    const Case cases[] = {
        {"set hard_currency 300\ngoto Shop_Room\nframes 20\nset color_button1.color_place 100000\n",
         "script line 4: set color_button1.color_place 100000: expected a number for color_button1.color_place "
         "(a whole number from 1 to 13), found 100000\n"},
        {"set current_mission 1e300\n",
         "script line 1: set current_mission 1e300: expected a number for current_mission (a whole number from 0 to "
         "77), found 1e300\n"},
        {"set selected_mission 2147483648\n", "(a whole number from 0 to 77), found 2147483648\n"},
        {story + "set mission.mission_number 2147483648\n", "mission.mission_number (a whole number from 0 to 77)"},
        {story + "tap mission_button\nframes 5\nset cutscene.mission_number 1e300\n",
         "cutscene.mission_number (a whole number from 0 to 77), found 1e300"},
        {"goto Shop_Room\nframes 5\nset shop_controller.blinking_delay 2147483648\n",
         "shop_controller.blinking_delay (a whole number from 0 to 100000000), found 2147483648"},
        {results + "set highscore_button.row 1e300\n", "highscore_button.row (a whole number from 0 to 1), found 1e300"},
        {results + "set share_button.column 2147483648\n", "share_button.column (a whole number from 0 to 2)"},
        {"set hard_currency 1e20\n", "hard_currency (a whole number from 0 to 999999999), found 1e20"},
        {"set hard_currency 96.9\n", "hard_currency (a whole number from 0 to 999999999), found 96.9"},
        {"set percentage 1e300\n", "percentage (a number from -10000000 to 10000000), found 1e300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = run_script(c.script);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    }
    // At the ends of the ranges the same lines hold, and the screens play on.
    const Outcome held = run_script("set hard_currency 999999999\ngoto Shop_Room\nframes 20\n"
                                    "set color_button1.color_place 13\ntap color_button1\n"
                                    "set shop_controller.blinking_delay 100000000\nframes 5\n"
                                    "expect color_scheme[13] == 1\n");
    EXPECT_EQ(held.code, 0) << held.err;
}

// The program's own command line, without a script or a save folder of the test's.
Outcome run_program(const std::string& args) {
    const std::string command = std::string(VELMORA_BINARY) + " " + args + " 2>&1";
    return run_command(command);
}

// `--help` names every option the program takes, and a headless run given nothing to run
// (it would run for ever, unseen) is refused with the usage.
TEST(Usage, HelpNamesEveryOptionAndHeadlessNeedsSomethingToRun) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
    const Outcome help = run_program("--help");
    EXPECT_EQ(help.code, 0);
    const std::string parser = test::read_text(std::string(VELMORA_TEST_DIR) + "/../app/run.cpp");
    const std::regex option("a == \"(--[a-z-]+)\"");
    int options = 0;
    for (auto it = std::sregex_iterator(parser.begin(), parser.end(), option); it != std::sregex_iterator(); ++it) {
        ++options;
        const std::string name = (*it)[1];
        EXPECT_TRUE(std::regex_search(help.err, std::regex("[[ ]" + name + "[\\]\\s]"))) << name << " in\n" << help.err;
    }
    EXPECT_GE(options, 14);

    test::TempDir dir("usage");
    const Outcome idle = run_program("--headless --save-dir " + dir.path);
    EXPECT_EQ(idle.code, 2);
    EXPECT_EQ(idle.err.rfind("velmora: --headless needs --script FILE or --frames N\nusage: velmora", 0), 0u) << idle.err;
    EXPECT_EQ(run_program("--headless --frames 3 --save-dir " + dir.path).code, 0);
}

#ifndef __EMSCRIPTEN__   // starts the program and signals it, which node cannot
// SIGTERM and SIGINT end a headless run at its next frame, with 128 + the signal's number and
// one line on standard error, whether it runs a script or a number of frames; and a script
// played in the window (under SDL's dummy drivers here) ends the same way.
TEST(Signals, EndAHeadlessOrScriptedRunAtTheNextFrame) {
    struct Case { const char* script; int sig; const char* said; bool window; };
    for (const Case& c : {Case{"frames 2000000000\n", SIGTERM, ": frames 2000000000: stopped by SIGTERM\n", false},
                          Case{"until frame < 0 within 2000000000\n", SIGINT, ": stopped by SIGINT\n", false},
                          Case{nullptr, SIGTERM, "velmora: stopped by SIGTERM\n", false},
                          Case{"frames 2000000000\n", SIGTERM, ": frames 2000000000: stopped by SIGTERM\n", true},
                          Case{"until frame < 0 within 2000000000\n", SIGINT, ": stopped by SIGINT\n", true}}) {
        SCOPED_TRACE(std::string(c.script ? c.script : "--frames") + (c.window ? " in the window" : ""));
        test::TempDir dir("signals");
        std::vector<std::string> args = {VELMORA_BINARY, "--save-dir", dir / "save"};
        if (!c.window) args.insert(args.begin() + 1, "--headless");
        if (c.script) {
            test::write_text(dir / "test.script", c.script);
            args.insert(args.end(), {"--script", dir / "test.script"});
        } else {
            args.insert(args.end(), {"--frames", "9000000000000"});
        }
        const std::string err_path = dir / "err.txt";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (c.window) {
                setenv("SDL_VIDEODRIVER", "dummy", 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
            }
            if (std::freopen(err_path.c_str(), "w", stderr)) execv(argv[0], argv.data());
            _exit(127);
        }
        // Once the game is running (its save folder has its file), the signal.
        for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "save/savedata.ini"); ++i) usleep(10000);
        usleep(200000);
        kill(pid, c.sig);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1000 && done == 0; ++i) {   // at most 10 s: a run that goes on is the fault
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) usleep(10000);
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the run went on after the signal";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
        const std::string err = test::read_text(err_path);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}
#endif

// A recording that cannot be written stops the program before it plays, with one line and
// exit code 1, as a dump that cannot be written does; one that can be written is no error.
TEST(Script, ARecordingThatCannotBeWrittenIsAnError) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
    const Outcome refused = run_script("frames 1\n", "--record /nonexistent-velmora/play.script");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "velmora: --record: could not write /nonexistent-velmora/play.script\n");
    const Outcome folder = run_script("frames 1\n", "--record %d");
    EXPECT_EQ(folder.code, 1);
    EXPECT_NE(folder.err.find("velmora: --record: could not write "), std::string::npos) << folder.err;
    const Outcome kept = run_script("frames 1\n", "--record %d/play.script");
    EXPECT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(kept.err, "");
}

#ifndef __EMSCRIPTEN__   // runs the program, which node cannot
// A recording names the display, the device and the seed it was made with, and a replay uses
// them: given others on its command line it says so, one line each, and still ends where the
// play did. An old recording without them replays as it always has.
TEST(Replay, ARecordingCarriesItsDisplayDeviceAndSeed) {
    test::TempDir dir("replay");
    const std::string rec = dir / "play.script";
    const std::string record = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(VELMORA_BINARY) +
                               " --record " + rec + " --frames 40 --no-vsync --display 600x1000 --device ios --save-dir " +
                               (dir / "played") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(record.c_str()), 0);
    std::string text = test::read_text(rec);
    EXPECT_NE(text.find("\ndisplay 600x1000\ndevice ios\nseed "), std::string::npos) << text;
    std::ofstream(rec, std::ios::app) << "dump\n";

    struct Case { const char* args; double view_width; const char* said; };
    for (const Case& c : {Case{"", 768, ""},
                          Case{"--display 720x1280 --device android", 768,
                               "script line 2: display 600x1000: the recording's display, used in place of --display "
                               "720x1280\nscript line 3: device ios: the recording's device, used in place of --device "
                               "android\n"},
                          Case{"--display 600x1000 --device ios", 768, ""}}) {
        SCOPED_TRACE(c.args);
        const std::string dump = dir / "dump.json";
        const Outcome o = run_script(test::read_text(rec), c.args, dump);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.err, c.said);
        const nlohmann::json j = nlohmann::json::parse(test::read_text(dump), nullptr, false);
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["view_width"], c.view_width);
        EXPECT_EQ(j["frame"], 40);
    }
    // Before such lines: the command line's display, as it always was.
    const Outcome old = run_script("# recorded by velmora --record\nseed 5\nnow 2026-12-22 13:05:30\nframes 40\n"
                                   "expect view_width == 720\n", "--display 720x1280");
    EXPECT_EQ(old.code, 0) << old.err;
    EXPECT_EQ(old.err, "");
    // The words themselves: within what a display and a device can be, and only before the game starts.
    for (const auto& [script, err] : std::vector<std::pair<std::string, std::string>>{
             {"display 720x1280junk\n", "display takes WxH, each side a whole number from 1 to 8192"},
             {"display 0x1280\n", "display takes WxH"},
             {"device phone\n", "device takes desktop, android, ios or linux; found phone"},
             {"frames 1\ndisplay 720x1280\n", "display comes before the game starts"},
             {"frames 1\ndevice ios\n", "device comes before the game starts"}}) {
        const Outcome o = run_script(script);
        EXPECT_EQ(o.code, 2) << script;
        EXPECT_NE(o.err.find(err), std::string::npos) << o.err;
    }
    const Outcome linux_desktop = run_script("device linux\ndisplay 960x540\nexpect view_width == 960\n");
    EXPECT_EQ(linux_desktop.code, 0) << linux_desktop.err;
}

// A save holding bytes that are not UTF-8 (and control bytes) still dumps as valid JSON, with
// each stray byte written as its value and the UTF-8 beside it as it was.
TEST(Script, DumpIsJsonWhateverTheSaveHolds) {
    test::TempDir dir("dump");
    std::filesystem::create_directories(dir / "save");
    test::write_text(dir / "save/savedata.ini",
                     "[score_section]\nbest_score=3\n[odd\xff]\nk\xe9y=caf\xc3\xa9 \xed\xa0\x80\x01\x7f\\\"\n");
    test::write_text(dir / "test.script", "frames 1\ndump\n");
    const std::string command = std::string(VELMORA_BINARY) + " --headless --script " + (dir / "test.script") +
                                " --save-dir " + (dir / "save") + " --dump " + (dir / "dump.json");
    ASSERT_EQ(std::system(command.c_str()), 0);
    const nlohmann::json dump = nlohmann::json::parse(test::read_text(dir / "dump.json"));
    EXPECT_EQ(dump["save"]["score_section"]["best_score"], 3);
    // (\xff as U+00FF is "\xc3\xbf" in UTF-8, and so on.)
    EXPECT_EQ(dump["save"]["odd\xc3\xbf"]["k\xc3\xa9y"], "caf\xc3\xa9 \xc3\xad\xc2\xa0\xc2\x80\x01\x7f\\\"");
}
#endif

} // namespace
} // namespace vel
