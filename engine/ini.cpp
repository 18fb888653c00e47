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

namespace {

// Significant digits and the power of ten of the first: 1.25e-3 is {"125", -3}.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal rounded(double v, int digits) {
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, std::fabs(v));
    Decimal d;
    for (const char* c = sci; *c && *c != 'e'; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = std::atoi(std::strchr(sci, 'e') + 1);
    return d;
}

// The neighbour one unit of the last digit up or down, at the same number of digits.
Decimal step(Decimal d, int by) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (by > 0) {
        while (i >= 0 && s[i] == '9') s[i--] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0') s[i--] = '9';
        --s[i];
        if (s[0] == '0') {
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

std::string scientific(bool negative, const Decimal& d) {
    std::string out = negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + e;
}

std::string fixed(bool negative, const Decimal& d) {
    std::string out = negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return out + "0." + std::string(-d.exponent - 1, '0') + d.digits;
    if (n <= d.exponent + 1) return out + d.digits + std::string(d.exponent + 1 - n, '0');
    return out + d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

bool reads_back(bool negative, const Decimal& d, double v) {
    return std::strtod(scientific(negative, d).c_str(), nullptr) == v;
}

} // namespace

std::string format_number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (is_whole_and_small(v)) return std::to_string(static_cast<long long>(v));  // -0 gives "0"
    // The fewest significant digits that read back to the same double. At each length the
    // correctly rounded digits come first; when they miss, the only other candidate is their
    // neighbour on the far side of the value (as <charconv>'s shortest form finds it).
    const bool negative = std::signbit(v);
    Decimal d;
    for (int digits = 1; digits <= 17; ++digits) {
        d = rounded(v, digits);
        if (reads_back(negative, d, v)) break;
        const double c = std::strtod(scientific(negative, d).c_str(), nullptr);
        const Decimal other = step(d, (c < v) != negative ? 1 : -1);
        if (reads_back(negative, other, v)) {
            d = other;
            break;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    // Outside the fixed range <charconv>'s general format is scientific, as here.
    return use_fixed(std::fabs(v)) ? fixed(negative, d) : scientific(negative, d);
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
