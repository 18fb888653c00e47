/*
 * Writes a play as script lines, with counts of the frames that ran between them. Recorder
 * compares the frames run with the frames already written, and puts the difference before each new
 * line, so the file keeps the order of the play. RecordedServices forwards calls to the real
 * facilities and hands what they answer to the same Recorder. The file is opened first, the header
 * comes before the first frame, and finish() comes last.
 */
#include "app/recorder.hpp"

#include <cmath>
#include <ctime>
#include "app/script.hpp"
#include "engine/game.hpp"
#include "engine/ini.hpp"

namespace vel {

bool Recorder::open(const std::string& path) {
    out_.open(path, std::ios::trunc | std::ios::binary);
    return out_.is_open();
}

std::string Recorder::quoted(const std::string& text) {
    // Replaced one for one, so the length stays the same and a \r\n pair becomes ##.
    std::string s = text;
    for (char& c : s) {
        if (c == '"') c = '\'';
        else if (c == '\n' || c == '\r') c = '#';
    }
    return "\"" + s + "\"";
}

double Recorder::header(const Game& g, unsigned seed, double now, Services& services) {
    // The date-time as the line names it, to the second, and the game started from exactly
    // what a replay reads from that line.
    const std::time_t t = static_cast<std::time_t>(std::floor((now - kUnixEpochDays) * kSecondsPerDay));
    std::tm tm{};
    // Read back as UTC, so no time zone shifts the date that `now` holds.
    gmtime_r(&t, &tm);
    char date[32], time[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    std::strftime(time, sizeof time, "%H:%M:%S", &tm);
    double start = now;
    // A play begun at 12:30:45.7 is written, and started, as 12:30:45. If the words cannot be read
    // back, `now` itself is kept.
    if (!ScriptRunner::datetime(date, time, start)) start = now;
    out_ << "# recorded by velmora --record\ndisplay " << g.display_w << "x" << g.display_h << "\ndevice "
         << device_name(g.device) << "\nseed " << seed << "\nnow " << date << " " << time << "\n";
    // What the facilities say as the play starts, so that its very first screen hears the same.
    services.service_available();
    // The answers are dropped here: it is a RecordedServices that writes its line when asked.
    services.signed_in();
    line(std::string("network ") + (g.network ? "on" : "off"));
    return start;
}

void Recorder::catch_up() {
    // With 130 frames run and 100 written, this writes "frames 30"; several inputs before one
    // frame get no count between them.
    if (frames_ > written_) out_ << "frames " << (frames_ - written_) << "\n";
    written_ = frames_;
}

void Recorder::line(const std::string& text) {
    if (!is_open()) return;
    catch_up();
    out_ << text << "\n";
}

void Recorder::input(const InputEvent& e) {
    if (!is_open()) return;
    // Positions to the last digit that tells them apart: a replay presses where the play did.
    auto at = [](const char* word, const InputEvent& ev) {
        return std::string(word) + " " + format_number(ev.x) + " " + format_number(ev.y);
    };
    using T = InputEvent::Type;
    switch (e.type) {
    case T::Press: line(at("press", e)); break;
    case T::Release: line(at("release", e)); break;
    case T::Move: line(at("move", e)); break;
    case T::SecondaryRelease: line(at("secondary-release", e)); break;
    case T::KeyDown: line(std::string("keydown ") + key_name(e.key)); break;
    case T::KeyUp: line(std::string("keyup ") + key_name(e.key)); break;
    case T::PadDown: line(std::string("paddown ") + pad_button_name(e.pad)); break;
    case T::PadUp: line(std::string("padup ") + pad_button_name(e.pad)); break;
    case T::PadRemoved: line("pad-removed"); break;
    case T::Pause: line("pause"); break;
    }
}

void Recorder::finish() {
    if (!is_open()) return;
    // Frames after the last line have had no later line to bring their count in, so it is written
    // here. A second call adds nothing.
    catch_up();
    out_.flush();
}

// While `known` is false even an answer equal to the starting value is written, so a first
// "service unavailable" is not lost. The list texts start as known and empty, so a first empty
// text writes nothing.
template <class T> void RecordedServices::told(T& last, const T& value, bool& known, const std::string& text) {
    if (known && last == value) return;
    last = value;
    known = true;
    rec_.line(text);
}

bool RecordedServices::service_available() {
    const bool v = inner_.service_available();
    told(available_, v, available_known_, v ? "service available" : "service unavailable");
    return v;
}

bool RecordedServices::signed_in() {
    const bool v = inner_.signed_in();
    told(signed_in_, v, signed_in_known_, v ? "signed-in yes" : "signed-in no");
    return v;
}

std::string RecordedServices::show_leaderboards(const RecordCatalogue& records) {
    std::string text = inner_.show_leaderboards(records);
    told(leaderboards_, text, leaderboards_known_, "service leaderboards " + Recorder::quoted(text));
    return text;
}

std::string RecordedServices::show_achievements(const RecordCatalogue& records) {
    std::string text = inner_.show_achievements(records);
    told(achievements_, text, achievements_known_, "service achievements " + Recorder::quoted(text));
    return text;
}

// Each answer is an event, not a state, so two equal ones in a row are both written.
bool RecordedServices::poll_answer(bool& yes) {
    if (!inner_.poll_answer(yes)) return false;
    rec_.line(yes ? "answer yes" : "answer no");
    return true;
}

bool RecordedServices::poll_share(bool& completed, int& activity, std::string& name) {
    if (!inner_.poll_share(completed, activity, name)) return false;
    // The report as the scripted sheet gives it, in the frame the game hears it.
    if (completed) {
        // Activity 3 with the name Mail gives: share completed 3 "Mail". Without completion the
        // name tells the outcome: empty means cancelled, otherwise it goes with the failure.
        std::string line = "share completed " + std::to_string(activity);
        if (!name.empty()) {
            line += ' ';
            line += Recorder::quoted(name);
        }
        rec_.line(line);
    }
    else if (name.empty())
        rec_.line("share cancelled");
    else
        rec_.line("share failed " + Recorder::quoted(name));
    return true;
}

} // namespace vel
