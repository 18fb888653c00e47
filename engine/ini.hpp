#pragma once
// A small INI document that edits a file in place.
//
// The save file may have been touched by hand or by another tool, so the document
// keeps every line it does not change exactly as it was read (comments, blank lines,
// unknown sections and keys, even lines it cannot make sense of). Only the lines of
// keys that are set are rewritten, as plain `key=value`.
//
// Reading accepts `[section]`, `key=value`, `key="value"` (quotes stripped), spaces
// around keys, `=` and values, LF, CRLF or CR line endings, `;` and `#` comment lines and
// UTF-8 byte-order marks at the start. Writing gives LF line endings and no byte-order mark, so
// that Python's configparser and inih read our files as they are.
//
// Lookup is case-sensitive and the first occurrence of a section or key wins.
// Keys above the first section header belong to the section "".
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vel {

class IniDoc {
public:
    IniDoc() = default;
    explicit IniDoc(const std::string& text) { parse(text); }

    // Replaces the document with the lines of `text`.
    void parse(const std::string& text);
    // Every line, LF-terminated; the empty document gives "".
    std::string serialize() const;

    // The value of the first `key` in the first section called `section` that has it.
    std::optional<std::string> get(const std::string& section, const std::string& key) const;
    // Replaces the value of that first occurrence in place; a missing key is added at the
    // end of the section, and a missing section is added at the end of the document.
    // False, changing nothing, for what a file could not hold so that get() finds it
    // again after a write and a read (see writable()).
    bool set(const std::string& section, const std::string& key, const std::string& value_text);
    // No line breaks anywhere, no spaces around any of the three; a section without `]`;
    // a key that is not empty, holds no `=` and does not start with `;`, `#`, `[` or a
    // byte-order mark; a value not wrapped in quotes.
    static bool writable(const std::string& section, const std::string& key, const std::string& value_text);

    // (section, key, value) of every key line, in file order; values as get() gives them.
    std::vector<std::tuple<std::string, std::string, std::string>> entries() const;

    bool empty() const { return lines_.empty(); }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::string raw;       // the line as read, without its line ending
        std::string section;   // Section: its name; Key: the section it belongs to
        std::string key;
        std::string value;     // unquoted, trimmed
    };
    static Line classify(std::string raw, const std::string& current_section);

    std::vector<Line> lines_;
};

// Numbers as the save file stores them: whole numbers plainly ("12", "-3", "0"), others in
// the shortest form that reads back to the same double ("46378.523611111"), never with an
// exponent for magnitudes from 1e-9 up to 1e15. Non-finite values give "nan"/"inf", which
// parse_number refuses, so they read back as the caller's default.
std::string format_number(double v);
// Accepts what format_number writes, with optional spaces around it and a leading '+'.
// Anything else ("", "abc", "12abc", "nan", "inf", out-of-range) gives nullopt.
std::optional<double> parse_number(std::string_view text);

// The same format through the C library alone (snprintf and strtod), for standard libraries
// without floating-point <charconv> (the web build's). format_number and parse_number use
// these there; everywhere else the tests hold both to the same texts and values.
namespace portable {
std::string format_number(double v);
std::optional<double> parse_number(std::string_view text);
}

} // namespace vel
