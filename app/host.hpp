#pragma once
// What scripted play needs from the program running the game: one frame at a time, the
// picture of the last frame, and the scripted facility layer.
#include <string>

namespace vel {

class Game;
class ScriptedServices;

class Host {
public:
    virtual ~Host() = default;
    virtual Game& game() = 0;
    // Starts the game on its first screen (once).
    virtual void start_game() = 0;
    virtual ScriptedServices& scripted() = 0;
    // Runs one frame and shows it (in a window, presents it). False if the window closed, or
    // if the run was told to stop (stop_signal()) and ran no frame.
    virtual bool frame() = 0;
    // The signal (SIGTERM, SIGINT) that told the run to stop, or 0.
    virtual int stop_signal() const { return 0; }
    // The display size the game sees, before the game starts (a replay's recorded one). A
    // window, opened at that size already, keeps its own.
    virtual void set_display(int w, int h);
    // Writes the last drawn frame as a PNG at the display size.
    virtual bool screenshot(const std::string& path) = 0;
    // Writes the last drawn frame's drawing calls (the benchmarks' bare program draws them);
    // false where the host cannot.
    virtual bool draw_trace(const std::string& path) { (void)path; return false; }
};

} // namespace vel
