#pragma once
// --record: a session played in the window, written as a script that --script replays to the
// same end. Every input is written before the frame that handles it. What the window's own
// facilities told the game is written too, where the game heard it, as the script words that
// have the scripted facilities tell a replay the same: the game service's availability and
// sign-in (as leading lines, and again whenever they change), the texts of its lists, and each
// share sheet's report. A line written while a frame runs comes before that frame's `frames`.
#include <fstream>
#include <string>
#include "platform/input.hpp"
#include "platform/platform.hpp"

namespace vel {

class Game;

class Recorder {
public:
    // Truncates the file; false if it cannot be opened.
    bool open(const std::string& path);
    bool is_open() const { return out_.is_open(); }
    // The leading lines: the display, the device, the seed and the date-time the play starts
    // with, and what its facilities say. `now` is the game's date-time; the one the line names
    // (whole seconds) is returned, for the game to start from exactly it.
    double header(const Game& g, unsigned seed, double now, Services& services);
    // An input, handled in the frame that runs next.
    void input(const InputEvent& e);
    // One script line, for the frame that runs now (or next, between frames).
    void line(const std::string& text);
    // A frame of the game has run.
    void frame_done() { ++frames_; }
    // The frames since the last line; the recording is then whole.
    void finish();

    // TEXT as a script's quoted word. A script's word cannot hold a double quote or a line
    // break: they are written as ' and # (the game's own line break).
    static std::string quoted(const std::string& text);

private:
    void catch_up();
    std::ofstream out_;
    long frames_ = 0;     // frames run so far
    long written_ = 0;    // frames the recording has run so far
};

// The facilities of the window, with what they tell the game written into the recording.
class RecordedServices : public Services {
public:
    RecordedServices(Services& inner, Recorder& recorder) : inner_(inner), rec_(recorder) {}

    void open_url(const std::string& url) override { inner_.open_url(url); }
    void dialog_shown(const std::string& text, bool question) override { inner_.dialog_shown(text, question); }
    bool poll_answer(bool& yes) override;
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) override {
        inner_.share(text, png, image_path);
    }
    bool poll_share(bool& completed, int& activity, std::string& name) override;
    void forget_share() override { inner_.forget_share(); }
    bool service_available() override;
    bool signed_in() override;
    void sign_in() override { inner_.sign_in(); }
    void post_achievement(const std::string& id) override { inner_.post_achievement(id); }
    void post_score(const std::string& board, double score) override { inner_.post_score(board, score); }
    std::string show_leaderboards(const RecordCatalogue& records) override;
    std::string show_achievements(const RecordCatalogue& records) override;

private:
    // Writes `line` when `value` is not what the recording last said of it.
    template <class T> void told(T& last, const T& value, bool& known, const std::string& line);
    Services& inner_;
    Recorder& rec_;
    bool available_ = false, available_known_ = false;
    bool signed_in_ = false, signed_in_known_ = false;
    std::string leaderboards_, achievements_;   // as a replay's service stands: no text at first
    bool leaderboards_known_ = true, achievements_known_ = true;
};

} // namespace vel
