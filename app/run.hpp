#pragma once
// The program: command line, backends, and the frame loop.
#include <string>

namespace vel {

struct Options {
    bool headless = false;
    bool version = false;  // --version: print the version and stop
    std::string script;
    std::string save_dir;
    std::string device;    // empty: the real one
    int display_w = 0, display_h = 0;
    std::string dump;
    std::string record;
    std::string export_assets;
    bool no_vsync = false;
    long max_frames = -1;  // stop after this many frames (benchmarks)
    std::string input_log; // where the window writes when presses arrive and what they froze
    std::string pacing_log; // where the window writes when each frame was presented, and its new steps
};

// Parses the command line; false with a message in `err` on a bad option.
bool parse_options(int argc, char** argv, Options& o, std::string& err);
int run(const Options& o);

class Game;
// The device, the display (headless: the options' size or 720x1280) and the screens, as the
// options say; before the game starts.
void configure(Game& g, const Options& o, bool headless);

} // namespace vel
