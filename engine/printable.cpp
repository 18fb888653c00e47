/*
 * Makes outside text showable by walking it one UTF-8 sequence at a time: utf8_length_at measures
 * what starts at a position, and printable copies that sequence whole or escapes one byte.
 */
#include "engine/printable.hpp"

#include <cstdio>

namespace vel {

// Reads s[i] before any length check, so i must be below s.size().
std::size_t utf8_length_at(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xbf;   // the range of the second byte
    if (b >= 0xc2 && b <= 0xdf) n = 2;
    else if (b == 0xe0) { n = 3; lo = 0xa0; }
    else if (b == 0xed) { n = 3; hi = 0x9f; }   // no surrogates
    else if (b >= 0xe1 && b <= 0xef) n = 3;
    else if (b == 0xf0) { n = 4; lo = 0x90; }
    else if (b >= 0xf1 && b <= 0xf3) n = 4;
    else if (b == 0xf4) { n = 4; hi = 0x8f; }   // nothing past U+10FFFF
    else return 0;
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return n;
}

std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const auto escape = [&](unsigned char c) {
        char b[5];
        std::snprintf(b, sizeof b, "\\x%02x", c);
        out += b;
    };
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = utf8_length_at(s, i);
        // U+0080 to U+009F are 0xc2 and a second byte below 0xa0; testing n == 2 first proves that
        // s[i + 1] exists.
        const bool c1_control = n == 2 && c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0;
        if (n == 0 || c < 0x20 || c == 0x7f || c1_control) {
            escape(c);
            // One byte only, so the scan resumes right after a bad lead: 0xe2 followed by A gives
            // \xe2A.
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace vel
