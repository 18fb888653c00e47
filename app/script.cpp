#include "app/script.hpp"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include "app/host.hpp"
#include "app/json.hpp"
#include "engine/game.hpp"
#include "engine/ini.hpp"
#include "engine/save_file.hpp"
#include "platform/headless/recording.hpp"

namespace vel {

namespace {

struct Value {
    enum class T { None, Num, Str } t = T::None;
    double n = 0;
    std::string s;
    std::string show() const {
        if (t == T::None) return "none";
        if (t == T::Num) return json::num(n);
        return "\"" + s + "\"";
    }
};

struct ScriptError {
    int code;
    std::string what;
};

[[noreturn]] void fail(int code, const std::string& what) { throw ScriptError{code, what}; }

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) { ++i; continue; }
        if (line[i] == '"') {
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

bool parse_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

double number_arg(const std::vector<std::string>& t, size_t i, const char* what) {
    double v;
    if (i >= t.size() || !parse_number(t[i], v)) fail(2, std::string("expected a number for ") + what);
    return v;
}

bool is_quoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }
std::string unquote(const std::string& s) { return is_quoted(s) ? s.substr(1, s.size() - 2) : s; }

// NAME or NAME[I]
void split_index(const std::string& tok, std::string& name, int& index) {
    index = -1;
    name = tok;
    size_t b = tok.find('[');
    if (b != std::string::npos && tok.back() == ']') {
        name = tok.substr(0, b);
        double v;
        if (!parse_number(tok.substr(b + 1, tok.size() - b - 2), v) || v < 0 || v != std::floor(v))
            fail(2, "bad index in " + tok);
        index = static_cast<int>(v);
    }
}

bool key_by_name(const std::string& s, Key& k) {
    static const std::map<std::string, Key> keys = {{"backspace", Key::backspace}, {"escape", Key::escape},
                                                    {"left", Key::left}, {"right", Key::right},
                                                    {"space", Key::space}, {"enter", Key::enter}};
    auto it = keys.find(s);
    if (it == keys.end()) return false;
    k = it->second;
    return true;
}

// "2026-12-22 13:05[:30]" as the game's date-time number (days since 1899-12-30, UTC).
bool parse_datetime(const std::string& date, const std::string& time, double& out) {
    int y, mo, d, h, mi, s = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d) != 3) return false;
    int n = std::sscanf(time.c_str(), "%d:%d:%d", &h, &mi, &s);
    if (n < 2) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
    // Days from the civil date (proleptic Gregorian), then shifted to 1899-12-30.
    y -= mo <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days_since_1970 = era * 146097 + doe - 719468;
    out = kUnixEpochDays + days_since_1970 + (h * 3600 + mi * 60 + s) / kSecondsPerDay;
    return true;
}

} // namespace

ScriptRunner::ScriptRunner(Host& host, std::string dump_path) : host_(host), dump_path_(std::move(dump_path)) {}

std::vector<std::string> ScriptRunner::read_file(const std::string& path, bool& ok) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

void ScriptRunner::run_frame() {
    host_.frame();
    ++frames_run_;
}

namespace {

class Resolver {
public:
    Resolver(Game& g, long frames, ScriptRunner&) : g_(g), frames_(frames) {}

    // Reads one left side starting at toks[i]; advances i past it.
    Value left(const std::vector<std::string>& t, size_t& i) {
        if (i >= t.size()) fail(2, "missing value");
        const std::string& w = t[i++];
        Value v;
        auto need = [&](const char* what) -> const std::string& {
            if (i >= t.size()) fail(2, std::string("missing ") + what);
            return t[i++];
        };
        if (w == "room") { v.t = Value::T::Str; v.s = room_name(g_.room()); return v; }
        if (w == "frame") { v.t = Value::T::Num; v.n = static_cast<double>(frames_); return v; }
        if (w == "count") { v.t = Value::T::Num; v.n = g_.count_kind(need("kind")); return v; }
        if (w == "save") {
            const std::string& sec = need("section");
            const std::string& key = need("key");
            auto raw = g_.save().read_raw(sec, key);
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
        if (w == "playing") { v.t = Value::T::Num; v.n = g_.audio().playing(need("sound name")) ? 1 : 0; return v; }
        if (w == "text") {
            std::string s = need("text");
            if (!is_quoted(s)) fail(2, "text needs a quoted string");
            s = unquote(s);
            v.t = Value::T::Num;
            for (auto& d : g_.draw.texts()) {
                std::string drawn = d.text;
                for (char& c : drawn) if (c == '\n') c = '#';
                if (drawn == s) v.n += 1;
            }
            return v;
        }
        if (w == "event") {
            const std::string& type = need("event type");
            v.t = Value::T::Num;
            for (auto& e : g_.events()) if (e.type == type) v.n += 1;
            return v;
        }
        size_t dot = w.find('.');
        if (dot != std::string::npos) {
            std::string kind = w.substr(0, dot), fname;
            int index;
            split_index(w.substr(dot + 1), fname, index);
            Element* e = g_.find_kind(kind);
            if (!e) return v;   // none: no live element of that kind
            FieldAccess f(fname, index);
            e->all_fields(f);
            if (f.kind == FieldAccess::Kind::None) fail(2, "unknown field " + w);
            return from_access(f);
        }
        std::string name;
        int index;
        split_index(w, name, index);
        FieldAccess f(name, index);
        g_.st.visit(f);
        if (f.kind == FieldAccess::Kind::None) fail(2, "unknown name " + w);
        return from_access(f);
    }

    Value right(const std::vector<std::string>& t, size_t& i) {
        if (i >= t.size()) fail(2, "missing right side");
        const std::string& w = t[i];
        Value v;
        double n;
        if (is_quoted(w)) { ++i; v.t = Value::T::Str; v.s = unquote(w); return v; }
        if (w == "none") { ++i; return v; }
        if (parse_number(w, n)) { ++i; v.t = Value::T::Num; v.n = n; return v; }
        return left(t, i);
    }

private:
    static std::optional<double> parse_number_text(const std::string& s) {
        return ::vel::parse_number(s);
    }
    static Value from_access(const FieldAccess& f) {
        Value v;
        if (f.hole) return v;
        if (f.kind == FieldAccess::Kind::Text) { v.t = Value::T::Str; v.s = f.text(); }
        else { v.t = Value::T::Num; v.n = f.number(); }
        return v;
    }
    Game& g_;
    long frames_;
};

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
    while (i < t.size() && t[i] == "not") { negate = !negate; ++i; }
    if (i >= t.size()) fail(2, "missing condition");
    Resolver r(host_.game(), frames_run_, *this);
    bool held;
    if (t[i] == "exists") {
        if (i + 1 >= t.size()) fail(2, "exists needs a kind");
        const int n = host_.game().count_kind(t[i + 1]);
        if (i + 2 != t.size()) fail(2, "unexpected words after the condition");
        held = n > 0;
        found = "count " + t[i + 1] + " = " + std::to_string(n);
    } else {
        Value a = r.left(t, i);
        if (i >= t.size()) fail(2, "missing operator");
        std::string op = t[i++];
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            fail(2, "unknown operator " + op);
        Value b = r.right(t, i);
        if (i != t.size()) fail(2, "unexpected words after the condition");
        held = compare(a, op, b);
        found = "left " + a.show() + ", right " + b.show();
    }
    return negate ? !held : held;
}

void ScriptRunner::line(const std::string& text) {
    std::string body = text;
    if (size_t hash = body.find('#'); hash != std::string::npos) {
        // '#' starts a comment, except inside a quoted string.
        bool in_quote = false;
        for (size_t k = 0; k < body.size(); ++k) {
            if (body[k] == '"') in_quote = !in_quote;
            if (body[k] == '#' && !in_quote) { body = body.substr(0, k); break; }
        }
    }
    auto t = tokenize(body);
    if (t.empty()) return;
    Game& g = host_.game();
    const std::string& cmd = t[0];
    auto args = [&](size_t lo, size_t hi) {
        if (t.size() - 1 < lo || t.size() - 1 > hi) fail(2, "wrong number of words for " + cmd);
    };
    auto point_or_kind = [&](double& x, double& y) {
        double a;
        if (t.size() >= 3 && parse_number(t[1], a)) {
            args(2, 2);
            x = a;
            y = number_arg(t, 2, "y");
            return;
        }
        args(1, 2);
        int index = t.size() == 3 ? static_cast<int>(number_arg(t, 2, "index")) : 0;
        Element* e = g.find_kind(t[1], index);
        if (!e) fail(2, "no live element " + t[1] + (t.size() == 3 ? " " + t[2] : ""));
        x = e->x + e->w * 0.5;
        y = e->y + e->h * 0.5;
    };
    using T = InputEvent::Type;

    if (cmd == "seed") {
        args(1, 1);
        double s = number_arg(t, 1, "seed");
        g.pin_seed(static_cast<std::uint64_t>(static_cast<long long>(s)));
    } else if (cmd == "now") {
        args(1, 2);
        double dt;
        if (!parse_datetime(t[1], t.size() > 2 ? t[2] : "00:00", dt)) fail(2, "bad date-time");
        g.set_now(dt);
    } else if (cmd == "wait") {
        args(1, 1);
        g.advance_now(number_arg(t, 1, "minutes"));
    } else if (cmd == "frames") {
        args(1, 1);
        double n = number_arg(t, 1, "frames");
        if (n < 0) fail(2, "negative frame count");
        for (long k = 0; k < static_cast<long>(n); ++k) run_frame();
    } else if (cmd == "press" || cmd == "release" || cmd == "move") {
        double x, y;
        point_or_kind(x, y);
        g.queue({cmd == "press" ? T::Press : cmd == "release" ? T::Release : T::Move, x, y});
    } else if (cmd == "tap") {
        double x, y;
        point_or_kind(x, y);
        g.queue({T::Press, x, y});
        run_frame();
        g.queue({T::Release, x, y});
        run_frame();
    } else if (cmd == "drag") {
        args(5, 5);
        double x1 = number_arg(t, 1, "x1"), y1 = number_arg(t, 2, "y1");
        double x2 = number_arg(t, 3, "x2"), y2 = number_arg(t, 4, "y2");
        long n = static_cast<long>(number_arg(t, 5, "frames"));
        g.queue({T::Press, x1, y1});
        for (long k = 1; k <= n; ++k) {
            double f = static_cast<double>(k) / static_cast<double>(n);
            g.queue({T::Move, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f});
            run_frame();
        }
        g.queue({T::Release, x2, y2});
        run_frame();
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        args(1, 1);
        Key k;
        if (!key_by_name(t[1], k)) fail(2, "unknown key " + t[1]);
        if (cmd != "keyup") g.queue({T::KeyDown, 0, 0, k});
        if (cmd == "key") run_frame();
        if (cmd != "keydown") g.queue({T::KeyUp, 0, 0, k});
        if (cmd == "key") run_frame();
    } else if (cmd == "secondary-release") {
        args(2, 2);
        g.queue({T::SecondaryRelease, number_arg(t, 1, "x"), number_arg(t, 2, "y")});
    } else if (cmd == "pause") {
        args(0, 0);
        g.queue({T::Pause});
    } else if (cmd == "until") {
        // until CONDITION [within N]
        size_t end = t.size();
        long limit = 5000;
        if (t.size() >= 3 && t[t.size() - 2] == "within") {
            limit = static_cast<long>(number_arg(t, t.size() - 1, "within"));
            end = t.size() - 2;
        }
        std::vector<std::string> cond(t.begin() + 1, t.begin() + static_cast<long>(end));
        std::string found;
        long k = 0;
        while (!condition(cond, 0, found)) {
            if (k++ >= limit) fail(1, "not within " + std::to_string(limit) + " frames; " + found);
            run_frame();
        }
    } else if (cmd == "expect") {
        std::vector<std::string> cond(t.begin() + 1, t.end());
        std::string found;
        if (!condition(cond, 0, found)) fail(1, "found " + found);
    } else if (cmd == "set") {
        args(2, 2);
        std::string target = t[1], name;
        int index;
        FieldAccess* fa = nullptr;
        size_t dot = target.find('.');
        std::unique_ptr<FieldAccess> holder;
        if (dot != std::string::npos) {
            Element* e = g.find_kind(target.substr(0, dot));
            if (!e) fail(2, "no live element " + target.substr(0, dot));
            split_index(target.substr(dot + 1), name, index);
            holder = std::make_unique<FieldAccess>(name, index);
            e->all_fields(*holder);
        } else {
            split_index(target, name, index);
            holder = std::make_unique<FieldAccess>(name, index);
            g.st.visit(*holder);
        }
        fa = holder.get();
        if (fa->kind == FieldAccess::Kind::None || fa->hole) fail(2, "unknown name " + target);
        if (fa->kind == FieldAccess::Kind::Text) fa->set_text(unquote(t[2]));
        else fa->set_number(number_arg(t, 2, "value"));
    } else if (cmd == "store") {
        args(3, 3);
        g.save().write(t[1], t[2], number_arg(t, 3, "value"));
    } else if (cmd == "goto") {
        args(1, 1);
        RoomId r;
        if (!room_by_name(t[1], r)) fail(2, "unknown room " + t[1]);
        g.goto_room_now(r);
    } else if (cmd == "service") {
        args(1, 1);
        if (t[1] != "available" && t[1] != "unavailable") fail(2, "service available|unavailable");
        host_.scripted().available = t[1] == "available";
    } else if (cmd == "network") {
        args(1, 1);
        if (t[1] != "on" && t[1] != "off") fail(2, "network on|off");
        g.network = t[1] == "on";
    } else if (cmd == "signed-in") {
        args(1, 1);
        if (t[1] != "yes" && t[1] != "no") fail(2, "signed-in yes|no");
        host_.scripted().is_signed_in = t[1] == "yes";
    } else if (cmd == "answer") {
        args(1, 1);
        if (t[1] != "yes" && t[1] != "no") fail(2, "answer yes|no");
        host_.scripted().answer(t[1] == "yes");
    } else if (cmd == "share") {
        if (t.size() >= 2 && t[1] == "cancelled") {
            args(1, 1);
            host_.scripted().share_result(false, 0, "");
        } else if (t.size() >= 3 && t[1] == "completed") {
            args(2, 3);
            host_.scripted().share_result(true, static_cast<int>(number_arg(t, 2, "activity")),
                                          t.size() > 3 ? unquote(t[3]) : "");
        } else {
            fail(2, "share completed N [NAME] | share cancelled");
        }
    } else if (cmd == "dump") {
        args(0, 0);
        std::string j = dump_json();
        if (dump_path_.empty()) {
            std::cout << j << "\n" << std::flush;
        } else {
            std::ofstream out(dump_path_, std::ios::app);
            out << j << "\n";
        }
    } else if (cmd == "screenshot") {
        args(1, 1);
        if (!host_.screenshot(unquote(t[1]))) fail(1, "could not write " + t[1]);
    } else {
        fail(2, "unknown command " + cmd);
    }
}

int ScriptRunner::run(const std::vector<std::string>& lines, std::ostream& err) {
    // The game starts at the first line that is not a seed or a date-time, so that a script
    // that begins with them has the very first screen seeded and dated as it says.
    bool started = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!started) {
            std::string first;
            std::istringstream(lines[n]) >> first;
            const bool setup = first.empty() || first[0] == '#' || first == "seed" || first == "now" || first == "wait";
            if (!setup) {
                host_.start_game();
                started = true;
            }
        }
        try {
            line(lines[n]);
        } catch (const ScriptError& e) {
            err << "script line " << (n + 1) << ": " << lines[n] << ": " << e.what << std::endl;
            return e.code;
        }
    }
    if (!started) host_.start_game();
    return 0;
}

std::string ScriptRunner::dump_json() {
    Game& g = host_.game();
    std::string o = "{\"frame\": " + std::to_string(frames_run_) + ", \"room\": " + json::str(room_name(g.room())) +
                    ", \"view_width\": " + json::num(g.st.view_width);
    json::FieldWriter globals;
    g.st.visit(globals);
    o += ", \"globals\": {" + globals.out + "}";
    o += ", \"elements\": [";
    bool first = true;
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
    sounds_at_dump_ = g.sound_starts();
    o += "], \"events\": [";
    const auto& events = g.events();
    for (size_t k = events_at_dump_; k < events.size(); ++k) {
        if (k > events_at_dump_) o += ", ";
        o += "{\"frame\": " + std::to_string(events[k].frame) + ", \"type\": " + json::str(events[k].type) +
             ", \"value\": " + json::str(events[k].value) + "}";
    }
    events_at_dump_ = events.size();
    // The save file as numbers, by section.
    std::map<std::string, std::string> sections = {{"score_section", ""}, {"sound_section", ""}, {"color_section", ""}};
    std::vector<std::string> order = {"score_section", "sound_section", "color_section"};
    for (auto& [sec, key, raw] : g.save().entries()) {
        if (!sections.count(sec)) { sections[sec] = ""; order.push_back(sec); }
        std::string& s = sections[sec];
        if (!s.empty()) s += ", ";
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
