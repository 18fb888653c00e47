#include "engine/ini.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <version>

namespace vel {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool is_blank_or_comment(std::string_view raw) {
    std::string_view t = trim(raw);
    return t.empty() || t.front() == ';' || t.front() == '#';
}

} // namespace

IniDoc::Line IniDoc::classify(std::string raw, const std::string& current_section) {
    Line line;
    line.section = current_section;
    std::string_view t = trim(raw);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        // blank or comment: kept as it is
    } else if (t.front() == '[') {
        size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.section = std::string(trim(t.substr(1, close - 1)));
        }
    } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
        std::string_view key = trim(t.substr(0, eq));
        std::string_view value = trim(t.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!key.empty()) {
            line.kind = Kind::Key;
            line.key = std::string(key);
            line.value = std::string(value);
        }
    }
    line.raw = std::move(raw);
    return line;
}

void IniDoc::parse(const std::string& text) {
    lines_.clear();
    std::string_view rest = text;
    // Any number of byte-order marks: a file saved twice by a careless editor has two,
    // and it must mean the same to us before our first rewrite (which drops them) as after.
    while (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    std::string section;
    while (!rest.empty()) {
        // A line ends at LF, CRLF or a lone CR, as Python's universal newlines read it;
        // so no line we keep holds a CR, and writing it back with LF changes nothing.
        size_t end = rest.find_first_of("\r\n");
        std::string_view raw = rest.substr(0, end);
        size_t next = rest.size();
        if (end != std::string_view::npos) {
            next = end + 1;
            if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
        }
        rest.remove_prefix(next);
        Line line = classify(std::string(raw), section);
        if (line.kind == Kind::Section) section = line.section;
        lines_.push_back(std::move(line));
    }
}

bool IniDoc::writable(const std::string& section, const std::string& key, const std::string& value_text) {
    auto has_break = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    auto trimmed = [](const std::string& s) { return trim(s).size() == s.size(); };
    if (has_break(section) || has_break(key) || has_break(value_text)) return false;
    if (!trimmed(section) || !trimmed(key) || !trimmed(value_text)) return false;
    if (section.find(']') != std::string::npos) return false;
    if (key.empty() || key.find('=') != std::string::npos) return false;
    if (key.front() == ';' || key.front() == '#' || key.front() == '[') return false;
    if (key.rfind("\xEF\xBB\xBF", 0) == 0) return false;   // on the first line, read as a byte-order mark
    if (value_text.size() >= 2 && value_text.front() == '"' && value_text.back() == '"') return false;
    return true;
}

std::string IniDoc::serialize() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.raw;
        out += '\n';
    }
    return out;
}

std::optional<std::string> IniDoc::get(const std::string& section, const std::string& key) const {
    for (const Line& line : lines_)
        if (line.kind == Kind::Key && line.section == section && line.key == key) return line.value;
    return std::nullopt;
}

bool IniDoc::set(const std::string& section, const std::string& key, const std::string& value_text) {
    if (!writable(section, key, value_text)) return false;
    for (Line& line : lines_) {
        if (line.kind == Kind::Key && line.section == section && line.key == key) {
            line.value = value_text;
            line.raw = key + "=" + value_text;
            return true;
        }
    }

    Line added;
    added.kind = Kind::Key;
    added.section = section;
    added.key = key;
    added.value = value_text;
    added.raw = key + "=" + value_text;

    // The section's first block runs from its header (or the top of the file for the
    // section "") to the next header. The key goes after the block's last entry, so that
    // blank lines and comments leading into the next section stay where they are.
    size_t begin = 0;
    bool found = section.empty();
    if (!found) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].kind == Kind::Section && lines_[i].section == section) {
                begin = i + 1;
                found = true;
                break;
            }
        }
    }
    if (found) {
        size_t insert_at = begin;
        for (size_t i = begin; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
            if (!is_blank_or_comment(lines_[i].raw)) insert_at = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(added));
        return true;
    }

    if (!lines_.empty() && !trim(lines_.back().raw).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = Kind::Section;
    header.section = section;
    header.raw = "[" + section + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(added));
    return true;
}

std::vector<std::tuple<std::string, std::string, std::string>> IniDoc::entries() const {
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    for (const Line& line : lines_)
        if (line.kind == Kind::Key) out.emplace_back(line.section, line.key, line.value);
    return out;
}

namespace {

bool is_whole_and_small(double v) { return std::fabs(v) < 1e15 && v == std::trunc(v); }

// Fixed notation across the magnitudes the game uses, the shortest digits otherwise.
bool use_fixed(double a) { return a >= 1e-9 && a < 1e15; }

// Syntax that <charconv>'s general format reads: -?(digits[.digits]|.digits)([eE][+-]?digits)?
bool plain_decimal(std::string_view t) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

// Leading '+' allowed once; spaces around the number.
std::optional<std::string_view> number_text(std::string_view text) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && (t.front() == '+' || t.front() == '-')) return std::nullopt;
    }
    if (t.empty()) return std::nullopt;
    return t;
}

} // namespace

namespace portable {

std::string format_number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (is_whole_and_small(v)) return std::to_string(static_cast<long long>(v));  // -0 gives "0"
    // The fewest significant digits that read back to the same double.
    char sci[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        if (std::strtod(sci, nullptr) == v) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    // Outside the fixed range <charconv>'s general format is scientific, as here.
    if (!use_fixed(std::fabs(v))) return sci;
    // As many decimals as those digits need; the exponent is the rounded one.
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    const int decimals = std::max(0, digits - 1 - exponent);
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", decimals, v);
    return out;
}

std::optional<double> parse_number(std::string_view text) {
    std::optional<std::string_view> t = number_text(text);
    if (!t || !plain_decimal(*t)) return std::nullopt;
    const std::string s(*t);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    // Out of range: too large, or so small that nothing of it is left.
    if (errno == ERANGE && v == 0) {
        for (char c : s) {
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return std::nullopt;
        }
    }
    return v;
}

} // namespace portable

#if defined(__cpp_lib_to_chars)

std::string format_number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (is_whole_and_small(v)) return std::to_string(static_cast<long long>(v));  // -0 gives "0"
    // Shortest round-tripping digits.
    char buf[128];
    auto fmt = use_fixed(std::fabs(v)) ? std::chars_format::fixed : std::chars_format::general;
    auto res = std::to_chars(buf, buf + sizeof buf, v, fmt);
    if (res.ec != std::errc{}) {
        res = std::to_chars(buf, buf + sizeof buf, v);
        if (res.ec != std::errc{}) return "0";
    }
    return std::string(buf, res.ptr);
}

std::optional<double> parse_number(std::string_view text) {
    std::optional<std::string_view> t = number_text(text);
    if (!t) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(t->data(), t->data() + t->size(), v, std::chars_format::general);
    if (res.ec != std::errc{} || res.ptr != t->data() + t->size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

#else

std::string format_number(double v) { return portable::format_number(v); }
std::optional<double> parse_number(std::string_view text) { return portable::parse_number(text); }

#endif

} // namespace vel
