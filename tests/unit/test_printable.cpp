// Outside bytes made safe to show: the UTF-8 check that decides what stays as it is, and the
// escaping of everything a terminal would not show as a character.
#include <gtest/gtest.h>

#include <string>
#include "engine/printable.hpp"

namespace vel {
namespace {

TEST(Printable, Utf8SequencesAreWellFormedOrNot) {
    struct Case { const char* bytes; size_t length; };
    const Case cases[] = {
        {"a", 1},
        {"\xc3\xa9", 2},              // é
        {"\xef\xbf\xbf", 3},          // U+FFFF
        {"\xf4\x8f\xbf\xbf", 4},      // U+10FFFF, the last
        {"\xc0\xaf", 0},              // overlong "/"
        {"\xe0\x80\xaf", 0},          // overlong, three bytes
        {"\xf0\x8f\xbf\xbf", 0},      // overlong, four bytes
        {"\xed\xa0\x80", 0},          // a surrogate
        {"\xf4\x90\x80\x80", 0},      // past U+10FFFF
        {"\xe2\x82", 0},              // cut short
        {"\x80", 0},                  // a continuation byte alone
        {"\xff", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(utf8_length_at(c.bytes, 0), c.length);
    }
}

TEST(Printable, EscapesWhatATerminalWouldNotShow) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"tap start_button", "tap start_button"},
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},   // UTF-8 and a no-break space stay
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x7f", "\\x7f"},
        {"\xc2\x85", "\\xc2\\x85"},                           // a C1 control (next line)
        {"\xe9t\xe2\x82", "\\xe9t\\xe2\\x82"},                // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
    EXPECT_EQ(printable(std::string("a\0b", 3)), "a\\x00b");
}

} // namespace
} // namespace vel
