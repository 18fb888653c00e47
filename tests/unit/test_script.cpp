// Scripted play as an outside checker sees it: the program's exit code and the one line it
// writes on standard error, for a line that holds, one that fails and one that cannot be
// understood, a word at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include "headless_game.hpp"

namespace vel {
namespace {

struct Outcome {
    int code;
    std::string err;
};

Outcome run_script(const std::string& script) {
    test::TempDir dir("script");
    std::ofstream(dir / "test.script") << script;
    const std::string command = std::string(VELMORA_BINARY) + " --headless --script " + (dir / "test.script") +
                                " --save-dir " + (dir / "save") + " 2>&1 >/dev/null";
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

} // namespace
} // namespace vel
