#pragma once
// Bytes of outside text (a script line, a path, a save value) made safe to show: on one line
// of a terminal, and inside a JSON string.
#include <cstddef>
#include <string>
#include <string_view>

namespace vel {

// The length of the well-formed UTF-8 sequence that starts at s[i] (1 to 4), or 0 if none
// starts there (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, or
// cut short).
std::size_t utf8_length_at(std::string_view s, std::size_t i);

// `s` with every byte that a terminal would not show as a character written as \xNN: the
// control characters (line breaks among them), DEL, the C1 controls, and bytes that are not
// UTF-8. What remains is one line, as readable as the text allows.
std::string printable(std::string_view s);

} // namespace vel
