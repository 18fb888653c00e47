/*
 * Runs a text script against the game, one line at a time, and turns the outcome into an exit
 * code. ScriptRunner::run starts the game at the first line that is not set-up, then hands each
 * line to ScriptRunner::line, which strips the comment, splits the words and calls the handler
 * kWords holds for the first one. Handlers get a Line, through which they queue input, step frames
 * and check conditions; a condition is read by Resolver into two Values and decided by compare.
 * Errors below run are thrown as ScriptError by fail and caught in run, which prints the line and
 * returns the code. The frame count, the started flag and the marks of the last dump live in the
 * runner and carry over from line to line.
 */
#include "app/script.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include "app/host.hpp"
#include "app/json.hpp"
#include "app/numbers.hpp"
#include "engine/game.hpp"
#include "engine/ini.hpp"
#include "engine/printable.hpp"
#include "engine/save_file.hpp"
#include "backends/headless/recording.hpp"

namespace vel {

namespace {

// One side of a condition. None is a real answer, not an error: it stands for no live element, no
// focus, a save key that is absent or a hole in an array, so a script can compare against the word
// none.
struct Value {
    enum class T { None, Num, Str } t = T::None;
    double n = 0;
    std::string s;
    // Text is shown in quotes, so a failure message tells the text "1" from the number 1.
    std::string show() const {
        if (t == T::None) return "none";
        if (t == T::Num) return json::num(n);
        return "\"" + s + "\"";
    }
};

// Thrown to stop the script; the code becomes what run returns. The handlers use 1 for a check or
// an output that failed, 2 for a line that is malformed or names something unknown, and 128 plus
// the signal for a stop.
struct ScriptError {
    int code;
    std::string what;
};

// Being noreturn lets callers use a value straight after their check, and lets compare end without
// a return.
[[noreturn]] void fail(int code, const std::string& what) { throw ScriptError{code, what}; }

// Quoted strings keep their quotes in the result, because later code uses them to tell text from a
// name or a number. A quote opens a string only at the start of a word: text "a b" gives two
// words, while x"a b" splits at the space into x"a and b".
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) { ++i; continue; }
        if (line[i] == '"') {
            // There is no escape for a quote inside a string: the next quote ends it, and the
            // characters after it start a new word even without a space.
            size_t j = line.find('"', i + 1);
            if (j == std::string::npos) fail(2, "unterminated string");
            out.push_back(line.substr(i, j - i + 1));
            i = j + 1;
            continue;
        }
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts a number of any size, since it only decides which form of arguments a line uses; the
// range is checked later by number_arg.
bool is_number(const std::string& s) { return read_number(s, kAnyNumber).has_value(); }

// The one way a word becomes a number: within the range its use can hold, or the line stops.
double number_arg(const std::string& word, const NumberRange& range, const std::string& what) {
    const std::optional<double> v = read_number(word, range);
    if (!v) fail(2, "expected a number for " + what + " (" + describe(range) + "), found " + word);
    return *v;
}

// Covers the word that is not there at all, so handlers may ask for word i without checking the
// length first.
double number_arg(const std::vector<std::string>& t, size_t i, const NumberRange& range, const std::string& what) {
    if (i >= t.size()) fail(2, "expected a number for " + what + " (" + describe(range) + "), found nothing");
    return number_arg(t[i], range, what);
}

// The length check keeps a lone quote character from counting as both the opening and the closing
// one.
bool is_quoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }
std::string unquote(const std::string& s) { return is_quoted(s) ? s.substr(1, s.size() - 2) : s; }

// NAME or NAME[I]
void split_index(const std::string& tok, std::string& name, int& index) {
    // An index of -1 means that none was written: score gives -1, score[2] gives the name score
    // and the index 2.
    index = -1;
    name = tok;
    size_t b = tok.find('[');
    if (b != std::string::npos && tok.back() == ']') {
        name = tok.substr(0, b);
        // The count passed to substr drops both brackets: in a[12], b is 1 and the size is 5, so
        // two characters are taken from position 2.
        index = static_cast<int>(number_arg(tok.substr(b + 1, tok.size() - b - 2), kCount, "the index in " + tok));
    }
}

// The parts of "2026-12-22" or "13:05:30" between `sep`, each of digits only.
std::vector<int> date_parts(const std::string& text, char sep) {
    // An empty list stands for failure, so callers need only check the number of parts. A
    // separator at the end, as in 2026-12-, leaves an empty last part and fails too.
    std::vector<int> parts;
    size_t from = 0;
    while (true) {
        const size_t to = std::min(text.find(sep, from), text.size());
        const std::string part = text.substr(from, to - from);
        // Four digits at most keeps std::stoi from overflowing, and digits only rules out signs
        // and spaces, so a part is never negative.
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos) return {};
        parts.push_back(std::stoi(part));
        if (to == text.size()) return parts;
        from = to + 1;
    }
}

// The month must be 1 to 12, as it indexes the table. Years divisible by 100 are leap only when
// divisible by 400: 2000 has a 29 February, 1900 has not.
int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// "2026-12-22 13:05[:30]" as the game's date-time number (days since 1899-12-30, UTC), for a
// date that exists in the years 1 to 9999.
bool parse_datetime(const std::string& date, const std::string& time, double& out) {
    // Both texts are split before any check; a bad one gives an empty list and fails on the size
    // test below. On failure out is left untouched.
    const std::vector<int> d = date_parts(date, '-'), t = date_parts(time, ':');
    if (d.size() != 3 || (t.size() != 2 && t.size() != 3)) return false;
    int y = d[0];
    const int mo = d[1], day = d[2], h = t[0], mi = t[1], s = t.size() == 3 ? t[2] : 0;
    // The month is checked before days_in_month is called, and the order of the tests matters
    // because that function does no check of its own.
    if (y < 1 || mo < 1 || mo > 12 || day < 1 || day > days_in_month(y, mo)) return false;
    // A second of 60 is let through for leap seconds; it counts as the first second of the next
    // minute. Negative values cannot occur, since date_parts takes digits only.
    if (h > 23 || mi > 59 || s > 60) return false;
    // Days from the civil date (proleptic Gregorian), then shifted to 1899-12-30.
    y -= mo <= 2;
    // The year now begins in March, so January and February belong to the year before and a leap
    // day falls at the very end. An era is 400 such years, which always have 146097 days.
    const long era = y / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March. The division gives the days before each month: 0 for
    // March, 31 for April, 61 for May, 92 for June.
    const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 is 719468, and the result is 0.
    const long days_since_1970 = era * 146097 + doe - 719468;
    // The time of day becomes the fraction of a day: 12:00 adds 0.5.
    out = kUnixEpochDays + days_since_1970 + (h * 3600 + mi * 60 + s) / kSecondsPerDay;
    return true;
}

} // namespace

// An empty dump path sends dumps to standard output.
ScriptRunner::ScriptRunner(Host& host, std::string dump_path) : host_(host), dump_path_(std::move(dump_path)) {}

// Empty lines are kept, so that positions in the list match the line numbers told in messages.
// Both \n and \r\n end a line, and a newline at the end of the text adds no extra empty line.
std::vector<std::string> ScriptRunner::split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view l = text.substr(0, end);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.emplace_back(l);
        // The last line may have no newline; then end + 1 would pass the end of the text, and the
        // smaller value removes just what is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// On failure why holds the reason and lines is left as it was; lines is replaced only after the
// whole file has been read.
bool ScriptRunner::read_file(const std::string& path, std::vector<std::string>& lines, std::string& why) {
    // A pipe is fine (a script written by another program as it goes); a folder is not.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), ec)) {
        why = "it is a folder";
        return false;
    }
    // Cleared first so that a value left by an earlier call is not taken for the reason this open
    // failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errno ? std::strerror(errno) : "cannot open it";
        return false;
    }
    std::string text;
    char chunk[64 * 1024];
    // The last chunk is usually short, which makes read report failure although bytes arrived;
    // gcount is what keeps them. The loop ends when a read brings nothing.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        // Checked after each chunk rather than by file size, since a pipe has no size to ask for
        // and may never end.
        if (text.size() > kMaxScriptBytes) {
            why = "it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            return false;
        }
    }
    if (in.bad()) {
        why = errno ? std::strerror(errno) : "a read failed";
        return false;
    }
    lines = split_lines(text);
    return true;
}

// Every frame a script runs goes through here, so a stop signal ends even a long wait or until. It
// is thrown like any script error, and SIGINT, which is 2, makes run return 130.
void ScriptRunner::run_frame() {
    if (!host_.frame() && host_.stop_signal() != 0) {
        const int sig = host_.stop_signal();
        fail(128 + sig, std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"));
    }
    ++frames_run_;
}

namespace {

// Turns the words of a condition into Values by reading the live game. It is made anew for each
// check and holds the frame count of that moment.
class Resolver {
public:
    Resolver(Game& g, long frames, ScriptRunner&) : g_(g), frames_(frames) {}

    // Reads one left side starting at toks[i]; advances i past it.
    Value left(const std::vector<std::string>& t, size_t& i) {
        // The words below are tried before the game's own names, so a global called room or count
        // could not be reached by that name here. Each branch advances i past the words it used,
        // which is how condition finds the operator.
        if (i >= t.size()) fail(2, "missing value");
        const std::string& w = t[i++];
        Value v;
        auto need = [&](const char* what) -> const std::string& {
            if (i >= t.size()) fail(2, std::string("missing ") + what);
            return t[i++];
        };
        if (w == "room") { v.t = Value::T::Str; v.s = room_name(g_.room()); return v; }
        if (w == "focus") {
            // focus: the focused element's kind; focus index, focus shown: its index among
            // its kind, and whether its frame is drawn.
            const Element* f = g_.focus();
            const bool index = i < t.size() && t[i] == "index", shown = i < t.size() && t[i] == "shown";
            if (index || shown) ++i;
            // Answered before the test for a missing focus, so focus shown gives 0 when nothing is
            // focused, while focus and focus index give none.
            if (shown) { v.t = Value::T::Num; v.n = f && g_.focus_shown() ? 1 : 0; return v; }
            if (!f) return v;
            if (index) { v.t = Value::T::Num; v.n = g_.focus_index(); return v; }
            v.t = Value::T::Str;
            v.s = f->kind();
            return v;
        }
        if (w == "frame") { v.t = Value::T::Num; v.n = static_cast<double>(frames_); return v; }
        if (w == "count") { v.t = Value::T::Num; v.n = g_.count_kind(need("kind")); return v; }
        if (w == "save") {
            const std::string& sec = need("section");
            const std::string& key = need("key");
            auto raw = g_.save().read_raw(sec, key);
            // A missing key gives none. Text that reads as a number is returned as one, so that
            // save SECTION KEY > 3 compares by size and not as text.
            if (!raw) return v;
            if (auto n = parse_number_text(*raw)) { v.t = Value::T::Num; v.n = *n; }
            else { v.t = Value::T::Str; v.s = *raw; }
            return v;
        }
        if (w == "sound") {
            const std::string& name = need("sound name");
            v.t = Value::T::Num;
            v.n = g_.sound_count(name);
            return v;
        }
        if (w == "playing") { v.t = Value::T::Num; v.n = g_.audio().sounding(need("sound name")) ? 1 : 0; return v; }
        if (w == "text") {
            std::string s = need("text");
            // The quotes are required so that a text of one plain word is not mistaken for a name.
            if (!is_quoted(s)) fail(2, "text needs a quoted string");
            s = unquote(s);
            v.t = Value::T::Num;
            // Counts the drawn texts that match in full, not in part. A line break in a drawn text
            // is compared as '#', so a script line can name a text of several lines: "A#B" matches
            // A and B on two lines.
            for (auto& d : g_.draw.texts()) {
                std::string drawn = d.text;
                for (char& c : drawn) if (c == '\n') c = '#';
                if (drawn == s) v.n += 1;
            }
            return v;
        }
        if (w == "event") {
            // event TYPE, or event TYPE "VALUE": the events of that type (carrying that value).
            const std::string& type = need("event type");
            const bool by_value = i < t.size() && is_quoted(t[i]);
            const std::string value = by_value ? unquote(t[i++]) : "";
            v.t = Value::T::Num;
            v.n = by_value ? g_.event_count(type, value) : g_.event_count(type);
            return v;
        }
        size_t dot = w.find('.');
        if (dot != std::string::npos) {
            std::string kind = w.substr(0, dot), fname;
            int index;
            split_index(w.substr(dot + 1), fname, index);
            Element* e = g_.find_kind(kind);
            // A missing element gives none rather than an error, so until can wait on the field of
            // an element that does not exist yet. An unknown field of a live element does stop the
            // script.
            if (!e) return v;   // none: no live element of that kind
            FieldAccess f(fname, index);
            e->all_fields(f);
            if (f.kind == FieldAccess::Kind::None) fail(2, "unknown field " + w);
            return from_access(f);
        }
        std::string name;
        int index;
        split_index(w, name, index);
        // FieldAccess is a visitor: the visit offers it the fields, and its kind stays None when
        // no field has that name.
        FieldAccess f(name, index);
        g_.st.visit(f);
        if (f.kind == FieldAccess::Kind::None) fail(2, "unknown name " + w);
        return from_access(f);
    }

    // Takes a literal first: a quoted text, none or a number. Another word is read as on the left
    // side, so two live values can be compared with each other.
    Value right(const std::vector<std::string>& t, size_t& i) {
        if (i >= t.size()) fail(2, "missing right side");
        const std::string& w = t[i];
        Value v;
        if (is_quoted(w)) { ++i; v.t = Value::T::Str; v.s = unquote(w); return v; }
        if (w == "none") { ++i; return v; }
        if (auto n = parse_number(w)) { ++i; v.t = Value::T::Num; v.n = *n; return v; }
        return left(t, i);
    }

private:
    static std::optional<double> parse_number_text(const std::string& s) {
        return ::vel::parse_number(s);
    }
    static Value from_access(const FieldAccess& f) {
        Value v;
        // A hole counts as no value, so it compares equal to none.
        if (f.hole) return v;
        if (f.kind == FieldAccess::Kind::Text) { v.t = Value::T::Str; v.s = f.text(); }
        else { v.t = Value::T::Num; v.n = f.number(); }
        return v;
    }
    Game& g_;
    long frames_;
};

// Numbers within 1e-6 count as equal for every operator: with 1 and 1.0000005, == and <= hold and
// < does not. Values of different types are never equal, so != holds between them and the four
// orderings do not; none equals none.
bool compare(const Value& a, const std::string& op, const Value& b) {
    int c;   // -1, 0, 1; 2 for not comparable
    if (a.t == Value::T::None || b.t == Value::T::None) c = a.t == b.t ? 0 : 2;
    else if (a.t == Value::T::Num && b.t == Value::T::Num) c = std::abs(a.n - b.n) <= 1e-6 ? 0 : (a.n < b.n ? -1 : 1);
    else if (a.t == Value::T::Str && b.t == Value::T::Str) c = a.s == b.s ? 0 : (a.s < b.s ? -1 : 1);
    else c = 2;
    if (op == "==") return c == 0;
    if (op == "!=") return c != 0;
    if (c == 2) return false;
    if (op == "<") return c < 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    if (op == ">=") return c >= 0;
    fail(2, "unknown operator " + op);
}

} // namespace

bool ScriptRunner::condition(const std::vector<std::string>& t, size_t i, std::string& found) {
    bool negate = false;
    // Each not flips the sense, so two of them cancel out.
    while (i < t.size() && t[i] == "not") { negate = !negate; ++i; }
    if (i >= t.size()) fail(2, "missing condition");
    Resolver r(host_.game(), frames_run_, *this);
    bool held;
    if (t[i] == "exists") {
        if (i + 1 >= t.size()) fail(2, "exists needs a kind");
        // Counts live elements, so exists fails quietly with 0 for a kind that has none.
        const int n = host_.game().count_kind(t[i + 1]);
        if (i + 2 != t.size()) fail(2, "unexpected words after the condition");
        held = n > 0;
        // What was found is told only when the condition fails: `until` asks every frame.
        if (held == negate) found = "count " + t[i + 1] + " = " + std::to_string(n);
    } else {
        Value a = r.left(t, i);
        if (i >= t.size()) fail(2, "missing operator");
        std::string op = t[i++];
        // Checked before the right side is read, so that a mistyped operator is reported as such
        // and not as a bad value after it.
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            fail(2, "unknown operator " + op);
        Value b = r.right(t, i);
        if (i != t.size()) fail(2, "unexpected words after the condition");
        held = compare(a, op, b);
        // held equal to negate means the condition as a whole failed: a plain one did not hold, or
        // one under not did. Only then is found written; otherwise it keeps what it had.
        if (held == negate) found = "left " + a.show() + ", right " + b.show();
    }
    // Shared by until and expect, which decide themselves whether a false result is an error.
    return negate ? !held : held;
}

// One line being run: its words, and what the words' handlers may reach of the runner.
struct ScriptRunner::Line {
    ScriptRunner& runner;
    // A reference to the words local to ScriptRunner::line, so a Line must not outlive that call.
    // There is at least one word, since empty lines return before a Line is made; word and words
    // rely on it.
    const std::vector<std::string>& t;
    Game& g;

    const std::string& word() const { return t[0]; }
    Host& host() const { return runner.host_; }
    void frame() const { runner.run_frame(); }
    bool condition(const std::vector<std::string>& words, std::string& found) const {
        return runner.condition(words, 0, found);
    }
    // The line has from `lo` to `hi` words after its first.
    void words(size_t lo, size_t hi) const {
        if (t.size() - 1 < lo || t.size() - 1 > hi) fail(2, "wrong number of words for " + word());
    }
    // Word i as a number within `range`; "expected a number for WHAT (RANGE), found WORD" if not.
    double number(size_t i, const NumberRange& range, const char* what) const { return number_arg(t, i, range, what); }
    // Word i as a count of frames (or an index): a whole number an int holds, from 0 up.
    int count(size_t i, const char* what) const { return static_cast<int>(number(i, kCount, what)); }
    // X Y, or KIND [I]: the centre of the rectangle of that live element.
    void point(double& x, double& y) const {
        // Two or more arguments with a number first mean coordinates; anything else is read as a
        // kind with an optional index, which defaults to 0.
        if (t.size() >= 3 && is_number(t[1])) {
            words(2, 2);
            x = number(1, kCoordinate, "x");
            y = number(2, kCoordinate, "y");
            return;
        }
        words(1, 2);
        const int index = t.size() == 3 ? count(2, "index") : 0;
        const Element* e = g.find_kind(t[1], index);
        if (!e) fail(2, "no live element " + t[1] + (t.size() == 3 ? " " + t[2] : ""));
        // An element at x 100 with w 50 gives 125. The point is worked out once, from where the
        // element is now.
        x = e->x + e->w * 0.5;
        y = e->y + e->h * 0.5;
    }
    void queue_at_point(InputEvent::Type type) const {
        double x, y;
        point(x, y);
        g.queue({type, x, y});
    }
    // One of: yes/no, on/off, available/unavailable; true for the first.
    bool choice(const char* first, const char* second) const {
        words(1, 1);
        if (t[1] != first && t[1] != second) fail(2, word() + " " + first + "|" + second);
        return t[1] == first;
    }
    // With all three flags it is a full key stroke: down, a frame, up, a frame, so the game sees
    // the two in separate frames. Without run_frames the event just waits in the queue until a
    // later line runs a frame.
    void key(bool down, bool up, bool run_frames) const {
        words(1, 1);
        Key k;
        if (!key_by_name(t[1].c_str(), k)) fail(2, "unknown key " + t[1]);
        if (down) g.queue({InputEvent::Type::KeyDown, 0, 0, k});
        if (run_frames) frame();
        if (up) g.queue({InputEvent::Type::KeyUp, 0, 0, k});
        if (run_frames) frame();
    }
    void pad(bool down, bool up, bool run_frames) const {
        words(1, 1);
        PadButton b;
        if (!pad_button_by_name(t[1].c_str(), b)) fail(2, "unknown gamepad button " + t[1]);
        // Key::space only fills the place of the key in the initialiser, so that the button can
        // follow it.
        if (down) g.queue({InputEvent::Type::PadDown, 0, 0, Key::space, b});
        if (run_frames) frame();
        if (up) g.queue({InputEvent::Type::PadUp, 0, 0, Key::space, b});
        if (run_frames) frame();
    }
    std::string dump() const { return runner.dump_json(); }
    const std::string& dump_path() const { return runner.dump_path_; }
    // A word that sets up the game before it starts: after that, it is an error.
    void before_start() const {
        if (runner.started_) fail(2, word() + " comes before the game starts, among the script's first lines");
    }
    void notice(const std::string& what) const { runner.notice(what); }
    int given_w() const { return runner.given_w_; }
    int given_h() const { return runner.given_h_; }
    const std::string& given_device() const { return runner.given_device_; }
};

void Host::set_display(int w, int h) {
    game().display_w = w;
    game().display_h = h;
}

void ScriptRunner::notice(const std::string& what) {
    // err_ is set by run, so before that a notice is dropped. The line number is the one run
    // stored last.
    if (err_) *err_ << printable("script line " + std::to_string(line_) + ": " + what) << std::endl;
}

namespace {

using Line = ScriptRunner::Line;
using Type = InputEvent::Type;

// The number passes through long long because converting a negative double straight to an unsigned
// type is undefined; -1 becomes the largest 64-bit value.
void seed(Line& l) {
    l.words(1, 1);
    // A negative seed stands for the unsigned number with the same bits, as it always has.
    l.g.pin_seed(static_cast<std::uint64_t>(static_cast<long long>(l.number(1, kSeed, "seed"))));
}

void now(Line& l) {
    l.words(1, 2);
    double dt;
    if (!parse_datetime(l.t[1], l.t.size() > 2 ? l.t[2] : "00:00", dt))
        fail(2, "bad date-time: expected YYYY-MM-DD [HH:MM[:SS]], a date that exists");
    l.g.set_now(dt);
}

// Moves the game's date-time on by that many minutes without running a frame.
void wait(Line& l) {
    l.words(1, 1);
    l.g.advance_now(l.number(1, kMinutes, "minutes"));
}

void frames(Line& l) {
    l.words(1, 1);
    const int n = l.count(1, "frames");
    for (int k = 0; k < n; ++k) l.frame();
}

void press(Line& l) { l.queue_at_point(Type::Press); }
void release(Line& l) { l.queue_at_point(Type::Release); }
void move(Line& l) { l.queue_at_point(Type::Move); }

// The point is found once, so the release lands where the press did even if the element moves in
// the frame between them.
void tap(Line& l) {
    double x, y;
    l.point(x, y);
    l.g.queue({Type::Press, x, y});
    l.frame();
    l.g.queue({Type::Release, x, y});
    l.frame();
}

void drag(Line& l) {
    l.words(5, 5);
    const double x1 = l.number(1, kCoordinate, "x1"), y1 = l.number(2, kCoordinate, "y1");
    const double x2 = l.number(3, kCoordinate, "x2"), y2 = l.number(4, kCoordinate, "y2");
    const int n = l.count(5, "frames");
    l.g.queue({Type::Press, x1, y1});
    // Ends exactly on x2, y2, since f is 1 at k = n: from 0 to 100 in 4 frames the moves are 25,
    // 50, 75 and 100, and the release takes a fifth frame. With 0 frames the loop and its division
    // are skipped, and press and release are queued together.
    for (int k = 1; k <= n; ++k) {
        const double f = static_cast<double>(k) / static_cast<double>(n);
        l.g.queue({Type::Move, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f});
        l.frame();
    }
    l.g.queue({Type::Release, x2, y2});
    l.frame();
}

void key(Line& l) { l.key(true, true, true); }
void keydown(Line& l) { l.key(true, false, false); }
void keyup(Line& l) { l.key(false, true, false); }

void pad(Line& l) { l.pad(true, true, true); }
void paddown(Line& l) { l.pad(true, false, false); }
void padup(Line& l) { l.pad(false, true, false); }

void pad_removed(Line& l) {
    l.words(0, 0);
    l.g.queue({Type::PadRemoved});
}

void secondary_release(Line& l) {
    l.words(2, 2);
    l.g.queue({Type::SecondaryRelease, l.number(1, kCoordinate, "x"), l.number(2, kCoordinate, "y")});
}

void pause(Line& l) {
    l.words(0, 0);
    l.g.queue({Type::Pause});
}

void until(Line& l) {
    // until CONDITION [within N]
    const auto& t = l.t;
    size_t end = t.size();
    // Used when the line has no within, so a condition that never comes true still ends the
    // script.
    int limit = 5000;
    if (t.size() >= 3 && t[t.size() - 2] == "within") {
        limit = l.count(t.size() - 1, "within");
        end = t.size() - 2;
    }
    const std::vector<std::string> cond(t.begin() + 1, t.begin() + static_cast<long>(end));
    std::string found;
    // The condition is checked before the first frame, so one that already holds costs none, and
    // within 0 checks once. After the last allowed frame it is checked once more before failing.
    for (int k = 0; !l.condition(cond, found); ++k) {
        if (k >= limit) fail(1, "not within " + std::to_string(limit) + " frames; " + found);
        l.frame();
    }
}

void expect(Line& l) {
    const std::vector<std::string> cond(l.t.begin() + 1, l.t.end());
    std::string found;
    if (!l.condition(cond, found)) fail(1, "found " + found);
}

void set(Line& l) {
    l.words(2, 2);
    const std::string& target = l.t[1];
    std::string name;
    int index;
    // Held by pointer because the name and index it is built from are known only inside the
    // branches, while the checks after them serve both.
    std::unique_ptr<FieldAccess> field;
    if (const size_t dot = target.find('.'); dot != std::string::npos) {
        Element* e = l.g.find_kind(target.substr(0, dot));
        if (!e) fail(2, "no live element " + target.substr(0, dot));
        split_index(target.substr(dot + 1), name, index);
        field = std::make_unique<FieldAccess>(name, index);
        e->all_fields(*field);
    } else {
        split_index(target, name, index);
        field = std::make_unique<FieldAccess>(name, index);
        l.g.st.visit(*field);
    }
    // Unlike a condition, which reads a hole as none, a set needs a real field to write to.
    if (field->kind == FieldAccess::Kind::None || field->hole) fail(2, "unknown name " + target);
    // A number within the range its kind can hold, named with the field when it is not.
    if (field->kind == FieldAccess::Kind::Text) field->set_text(unquote(l.t[2]));
    else field->set_number(number_arg(l.t[2], field->range(), target));
}

void store(Line& l) {
    l.words(3, 3);
    l.g.save().write(l.t[1], l.t[2], l.number(3, kAnyNumber, "value"));
}

// What a recording was made with: the display the canvas rule saw and the kind of device.
// The recording's own are used; one given on the command line as well is said and left.
void display(Line& l) {
    l.words(1, 1);
    // The screens are sized when the game starts, so the order matters: the word is refused once
    // the game is running.
    l.before_start();
    int w = 0, h = 0;
    if (!display_size(l.t[1], w, h))
        fail(2, "display takes WxH, each side " + describe(kDisplaySide) + ", for example 720x1280; found " + l.t[1]);
    // A width of 0 means that no size was given on the command line. The notice changes nothing:
    // the script's size is used either way.
    if (l.given_w() > 0 && (l.given_w() != w || l.given_h() != h))
        l.notice("display " + l.t[1] + ": the recording's display, used in place of --display " +
                 std::to_string(l.given_w()) + "x" + std::to_string(l.given_h()));
    l.host().set_display(w, h);
}

void device(Line& l) {
    l.words(1, 1);
    l.before_start();
    static const std::map<std::string, DeviceKind, std::less<>> kinds = {
        {"desktop", DeviceKind::desktop}, {"android", DeviceKind::android}, {"ios", DeviceKind::ios},
        {"linux", DeviceKind::linux_desktop}};
    const auto kind = kinds.find(l.t[1]);
    if (kind == kinds.end()) fail(2, "device takes desktop, android, ios or linux; found " + l.t[1]);
    if (!l.given_device().empty() && l.given_device() != l.t[1])
        l.notice("device " + l.t[1] + ": the recording's device, used in place of --device " + l.given_device());
    l.g.device = kind->second;
}

// goto is not a set-up word, so run has already started the game when this is reached, and the
// change is made at once instead of in a later frame.
void go_to(Line& l) {
    l.words(1, 1);
    RoomId r;
    if (!room_by_name(l.t[1], r)) fail(2, "unknown room " + l.t[1]);
    l.g.goto_room_now(r);
}

void service(Line& l) {
    // The lists of a service of our own, which the game shows in its dialog: from now on, this text.
    if (l.t.size() >= 2 && (l.t[1] == "leaderboards" || l.t[1] == "achievements")) {
        if (l.t.size() != 3 || !is_quoted(l.t[2])) fail(2, "service " + l.t[1] + " \"TEXT\"");
        ScriptedServices& s = l.host().scripted();
        (l.t[1] == "leaderboards" ? s.leaderboards_text : s.achievements_text) = unquote(l.t[2]);
        return;
    }
    if (l.t.size() != 2 || (l.t[1] != "available" && l.t[1] != "unavailable"))
        fail(2, "service available|unavailable, or service leaderboards|achievements \"TEXT\"");
    l.host().scripted().available = l.t[1] == "available";
}
void network(Line& l) { l.g.network = l.choice("on", "off"); }
void signed_in(Line& l) { l.host().scripted().is_signed_in = l.choice("yes", "no"); }
void answer(Line& l) { l.host().scripted().answer(l.choice("yes", "no")); }

// Tells the game how a share ended. The name after completed is optional and defaults to an empty
// text; failed needs one.
void share(Line& l) {
    const auto& t = l.t;
    if (t.size() >= 2 && t[1] == "cancelled") {
        l.words(1, 1);
        l.host().scripted().share_result(false, 0, "");
    } else if (t.size() >= 3 && t[1] == "completed") {
        l.words(2, 3);
        l.host().scripted().share_result(true, static_cast<int>(l.number(2, kAnyInt, "activity")),
                                         t.size() > 3 ? unquote(t[3]) : "");
    } else if (t.size() >= 2 && t[1] == "failed") {
        // Not completed, and the name says what went wrong (the game tells the player).
        l.words(2, 2);
        l.host().scripted().share_result(false, 0, unquote(t[2]));
    } else {
        fail(2, "share completed N [NAME] | share cancelled | share failed NAME");
    }
}

void dump(Line& l) {
    l.words(0, 0);
    // Built before the output is opened, and just once, since building it moves the marks for
    // sounds and events.
    const std::string j = l.dump();
    if (l.dump_path().empty()) {
        std::cout << j << "\n" << std::flush;
        if (!std::cout) fail(1, "could not write the dump to standard output");
    } else {
        // Opened to append, so several dumps in one script, or in several runs, follow each other
        // in the file, each ending with a newline.
        std::ofstream out(l.dump_path(), std::ios::app | std::ios::binary);
        out << j << "\n";
        // Closed before the test, because buffered bytes may reach the disk only then, and a full
        // disk would otherwise go unnoticed.
        out.close();
        if (!out) fail(1, "could not write " + l.dump_path());
    }
}

void screenshot(Line& l) {
    l.words(1, 1);
    if (!l.host().screenshot(unquote(l.t[1]))) fail(1, "could not write " + l.t[1]);
}

void drawlist(Line& l) {
    l.words(1, 1);
    if (!l.host().draw_trace(unquote(l.t[1]))) fail(1, "could not write " + l.t[1]);
}

// Every word of docs/automation.md, and what it does.
const std::map<std::string, void (*)(Line&), std::less<>> kWords = {
    {"seed", seed},       {"now", now},         {"wait", wait},
    {"frames", frames},   {"press", press},     {"release", release},
    {"move", move},       {"tap", tap},         {"drag", drag},
    {"key", key},         {"keydown", keydown}, {"keyup", keyup},
    {"pad", pad},         {"paddown", paddown}, {"padup", padup},
    {"pad-removed", pad_removed},
    {"secondary-release", secondary_release},   {"pause", pause},
    {"until", until},     {"expect", expect},   {"set", set},
    {"store", store},     {"goto", go_to},      {"service", service},
    {"network", network}, {"signed-in", signed_in}, {"answer", answer},
    {"share", share},     {"dump", dump},       {"screenshot", screenshot},
    {"drawlist", drawlist}, {"display", display},   {"device", device},
};

} // namespace

namespace {
// A line before the game starts: a comment, a blank line, or a word that sets up the game's
// first screen (its seed, its date-time, the device's facilities, what a recording was made with).
bool setup_line(const std::string& text) {
    // A word listed here does not start the game. Only display and device insist on coming first;
    // the others may also be used later.
    static const std::set<std::string, std::less<>> kSetupWords = {"seed",      "now",     "wait",   "service",
                                                                   "network",   "signed-in", "display", "device"};
    std::string first;
    std::istringstream(text) >> first;
    // On a blank line nothing is extracted and first stays empty; that test must come before
    // first[0].
    return first.empty() || first[0] == '#' || kSetupWords.count(first) > 0;
}
} // namespace

void ScriptRunner::line(const std::string& text) {
    std::string body = text;
    // '#' starts a comment, except inside a quoted string.
    bool in_quote = false;
    // In text "A#B" == 1 # note, the first '#' lies between quotes and stays, and the line is cut
    // at the second. A quote left open keeps the rest of the line, which tokenize then rejects.
    for (size_t k = 0; k < body.size(); ++k) {
        if (body[k] == '"') in_quote = !in_quote;
        if (body[k] == '#' && !in_quote) { body.resize(k); break; }
    }
    const auto t = tokenize(body);
    if (t.empty()) return;
    const auto word = kWords.find(t[0]);
    if (word == kWords.end()) fail(2, "unknown command " + t[0]);
    Line l{*this, t, host_.game()};
    word->second(l);
}

// Stops at the first line that fails and returns its code, leaving the later lines unrun; 0 means
// that every line ran.
int ScriptRunner::run(const std::vector<std::string>& lines, std::ostream& err) {
    // The game starts at the first line that is not a seed, a date-time, a word of the
    // device's facilities or of what a recording was made with, so that a script that begins
    // with them has the very first screen seeded, dated, connected and sized as it says.
    err_ = &err;
    for (size_t n = 0; n < lines.size(); ++n) {
        line_ = n + 1;
        // Tested before the line runs, so that the first real command already finds a started
        // game. Once started_ is set, set-up words are run like the others.
        if (!started_ && !setup_line(lines[n])) {
            host_.start_game();
            started_ = true;
        }
        try {
            line(lines[n]);
        } catch (const ScriptError& e) {
            // One line, whatever bytes the script holds; a line of a runaway length is cut.
            constexpr size_t kShown = 1000;
            // Only the copy for the message is cut; the line was run in full.
            const std::string shown = lines[n].size() > kShown ? lines[n].substr(0, kShown) + "..." : lines[n];
            err << printable("script line " + std::to_string(n + 1) + ": " + shown + ": " + e.what) << std::endl;
            return e.code;
        }
    }
    // A script that is empty or holds only set-up lines still leaves the game started for whoever
    // goes on with it.
    if (!started_) host_.start_game();
    started_ = true;
    return 0;
}

// Lets code outside the script use the parser behind the now word, so both accept the same dates.
bool ScriptRunner::datetime(const std::string& date, const std::string& time, double& out) {
    return parse_datetime(date, time, out);
}

// Finds the display a script asks for without running it. It looks only as far as run would go
// before starting the game, and takes the first size it can read; a size it cannot read is passed
// over here and reported when the line runs.
bool ScriptRunner::leading_display(const std::vector<std::string>& lines, int& w, int& h) {
    for (const std::string& text : lines) {
        if (!setup_line(text)) return false;
        std::istringstream words(text);
        std::string word, size, more;
        words >> word >> size;
        if (word == "display" && !(words >> more) && display_size(size, w, h)) return true;
    }
    return false;
}

// Writes the state of the game as one JSON object. It is not a pure read: sounds and events are
// those since the last dump, and the marks move on, so a second dump straight after has both lists
// empty.
std::string ScriptRunner::dump_json() {
    Game& g = host_.game();
    std::string o = "{\"frame\": " + std::to_string(frames_run_) + ", \"room\": " + json::str(room_name(g.room())) +
                    ", \"view_width\": " + json::num(g.st.view_width);
    // The focus of the keyboard and the gamepad: its element, and whether its frame is drawn.
    if (const Element* f = g.focus())
        o += ", \"focus\": {\"kind\": " + json::str(f->kind()) + ", \"index\": " + std::to_string(g.focus_index()) +
             ", \"shown\": " + (g.focus_shown() ? "true" : "false") + "}";
    else
        o += ", \"focus\": null";
    json::FieldWriter globals;
    g.st.visit(globals);
    o += ", \"globals\": {" + globals.out + "}";
    o += ", \"elements\": [";
    bool first = true;
    // Elements are listed in the order they are drawn, not by kind or age.
    for (Element* e : g.draw_order()) {
        json::FieldWriter f;
        e->fields(f);
        if (!first) o += ", ";
        first = false;
        o += "{\"kind\": " + json::str(e->kind()) + ", \"x\": " + json::num(e->x) + ", \"y\": " + json::num(e->y) +
             ", \"w\": " + json::num(e->w) + ", \"h\": " + json::num(e->h) + ", \"depth\": " + json::num(e->depth()) +
             ", \"fields\": {" + f.out + "}}";
    }
    o += "], \"texts\": [";
    first = true;
    for (auto& t : g.draw.texts()) {
        if (!first) o += ", ";
        first = false;
        o += "{\"text\": " + json::str(t.text) + ", \"font\": " + json::str(font_name(t.font)) + ", \"x\": " +
             json::num(t.x) + ", \"y\": " + json::num(t.y) + ", \"alpha\": " + json::num(t.alpha) + ", \"color\": [" +
             std::to_string(t.color.r) + ", " + std::to_string(t.color.g) + ", " + std::to_string(t.color.b) + "]}";
    }
    o += "], \"sounds\": [";
    const std::vector<SoundStart> sounds = g.sounds_since(sounds_at_dump_);
    for (size_t k = 0; k < sounds.size(); ++k) {
        if (k > 0) o += ", ";
        o += "{\"name\": " + json::str(sounds[k].name) + ", \"frame\": " + std::to_string(sounds[k].frame) +
             ", \"priority\": " + std::to_string(sounds[k].priority) + ", \"loop\": " + (sounds[k].loop ? "true" : "false") + "}";
    }
    // Moved only after the list has been fetched; the other way round, each dump would lose its
    // own sounds.
    sounds_at_dump_ = g.sound_starts();
    o += "], \"events\": [";
    const std::vector<PlatformEvent> events = g.events_since(events_at_dump_);
    for (size_t k = 0; k < events.size(); ++k) {
        if (k > 0) o += ", ";
        o += "{\"frame\": " + std::to_string(events[k].frame) + ", \"type\": " + json::str(events[k].type) +
             ", \"value\": " + json::str(events[k].value) + "}";
    }
    events_at_dump_ = g.event_total();
    // The save file as numbers, by section.
    std::map<std::string, std::string> sections = {{"score_section", ""}, {"sound_section", ""}, {"color_section", ""}};
    // The map sorts by name, so this list keeps the order of output: the three fixed sections,
    // then others as they first turn up in the save.
    std::vector<std::string> order = {"score_section", "sound_section", "color_section"};
    for (auto& [sec, key, raw] : g.save().entries()) {
        if (!sections.count(sec)) { sections[sec] = ""; order.push_back(sec); }
        std::string& s = sections[sec];
        if (!s.empty()) s += ", ";
        // As in a condition, a value that reads as a number is written as one; anything else is
        // written as a string.
        auto n = parse_number(raw);
        s += json::str(key) + ": " + (n ? json::num(*n) : json::str(raw));
    }
    o += "], \"save\": {";
    for (size_t k = 0; k < order.size(); ++k) {
        if (k) o += ", ";
        o += json::str(order[k]) + ": {" + sections[order[k]] + "}";
    }
    o += "}}";
    return o;
}

} // namespace vel
