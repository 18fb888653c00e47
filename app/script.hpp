#pragma once
// Scripted play: runs a script's lines against a running game. Exit codes: 0 every line
// held, 1 an expect failed or an until ran out of frames, 2 a line could not be understood.
#include <iosfwd>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

class Host;

class ScriptRunner {
public:
    ScriptRunner(Host& host, std::string dump_path);
    // Runs every line; on failure writes one line to `err` naming the line and what was found.
    int run(const std::vector<std::string>& lines, std::ostream& err);
    // The lines of a script (a final CR of each dropped). Reading fails, with the reason in
    // `why`, for a folder, a file that cannot be opened or read in full, or one above the limit.
    static bool read_file(const std::string& path, std::vector<std::string>& lines, std::string& why);
    static std::vector<std::string> split_lines(std::string_view text);
    static constexpr size_t kMaxScriptBytes = size_t{64} << 20;

    std::string dump_json();

    // What the command line gave of what a recording names (0 and "" for nothing given): a
    // script's own `display` and `device` are used in their place, and say so.
    void given(int display_w, int display_h, std::string device) {
        given_w_ = display_w;
        given_h_ = display_h;
        given_device_ = std::move(device);
    }
    // The display of a script's leading `display WxH` line, if it has one (a window opens at
    // that size before the script runs).
    static bool leading_display(const std::vector<std::string>& lines, int& w, int& h);
    // The game's date-time that a `now DATE TIME` line sets, for a date that exists.
    static bool datetime(const std::string& date, const std::string& time, double& out);

    struct Line;   // one line being run, as its words' handlers see it

private:
    struct Failure { int code; std::string what; };
    void line(const std::string& text);
    bool condition(const std::vector<std::string>& toks, size_t from, std::string& found);
    void run_frame();

    // A line that holds but has something to say (one line on the error stream).
    void notice(const std::string& what);

    Host& host_;
    std::string dump_path_;
    std::ostream* err_ = nullptr;
    size_t line_ = 0;
    bool started_ = false;
    int given_w_ = 0, given_h_ = 0;
    std::string given_device_;
    long sounds_at_dump_ = 0;
    long events_at_dump_ = 0;
    long frames_run_ = 0;
};

} // namespace vel
