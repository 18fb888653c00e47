// Scripted play as an outside checker sees it: the program's exit code and the one line it
// writes on standard error, for a line that holds, one that fails and one that cannot be
// understood, a word at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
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
Outcome run_script(const std::string& script, const std::string& args = "", const std::string& out = "/dev/null") {
    test::TempDir dir("script");
    std::ofstream(dir / "test.script") << script;
    std::string extra = args;
    for (size_t at; (at = extra.find("%d")) != std::string::npos;) extra.replace(at, 2, dir.path);
    const std::string command = std::string(VELMORA_BINARY) + " --headless --script " + (dir / "test.script") +
                                " --save-dir " + (dir / "save") + " " + extra + " 2>&1 >" + out;
    Outcome o{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) o.err += buf;
    const int status = pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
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
         "expected a number for value (a whole number from -2147483648 to 2147483647)"},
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
        {"frames 1\n", "\"--$(printf '\\033')\"", "/dev/null", 2, "velmora: unknown option --\\x1b"},
        // The old forms, at the edges of what they take.
        {"seed -5\nnow 2028-02-29 23:59:60\nwait -90.5\nframes 0\nuntil frame >= 0 within 0\n"
         "drag -20 1300.5 30 40 0\ntap -1 -1\nexpect frame == 3\nexpect percentage < 1e300\n",
         "--display 8192x1", "/dev/null", 0, ""},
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
