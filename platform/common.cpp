// Pieces of the platform layer that every backend shares.
#include "platform/platform.hpp"
#include "platform/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace vel {

namespace {

// Shared by feedback_mail_link, which appends it, and safe_link, which demands it, so the two
// agree whatever the text is.
constexpr const char* kFeedbackSubject = "?subject=Velmora%20Feedback";

// Whole UTF-8 with no space, no control character and no bidirectional control: what a link
// shows is what it is, and nothing in it can end the link early or turn its text round.
bool clean_link_text(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c <= 0x20 || c == 0x7f) return false;   // C0, the space, DEL
            ++i;
            continue;
        }
        // The lead byte gives the length. 0x80 to 0xc1 cannot start a character and give 0; bytes
        // above 0xf4 fall through to 3 and are refused by the next line, which also stops a
        // sequence cut off by the end of the string before its bytes are read.
        const size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        if (n == 0 || (n == 3 && c > 0xef) || i + n > s.size()) return false;
        // Keeps the lead byte's payload bits; each following byte adds six. For c3 a9 that is 3,
        // then 3 * 64 + 0x29 = 0xe9.
        char32_t cp = c & (n == 2 ? 0x1f : n == 3 ? 0x0f : 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // The smallest code point that needs n bytes. e0 80 af decodes to 0x2f, below 0x800, so
        // this longer spelling of a slash is refused.
        const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;   // not whole UTF-8
        if (cp <= 0x9f) return false;                                                     // C1
        if (cp == 0x200e || cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069))
            return false;
        i += n;
    }
    return true;
}

// Only `s` is folded, so `lower` must already be in lower case. The final size test makes it a
// whole match: "https" does not equal "http".
bool lower_equals(const std::string& s, const char* lower) {
    size_t i = 0;
    for (; lower[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != lower[i]) return false;
    return i == s.size();
}

} // namespace

bool page_link(const std::string& url) {
    if (!clean_link_text(url)) return false;
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = url.substr(0, colon);
    if (!lower_equals(scheme, "http") && !lower_equals(scheme, "https")) return false;
    // The host: the authority up to its path, query or fragment, less a user before '@' and
    // a port after ':'.
    const std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
    // The last '@' counts, and the port goes in the next step: u@h:80 becomes h:80, then h.
    std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    // A bracketed address has colons of its own, so it is cut after its ']' instead. With no ']'
    // the npos + 1 wraps to 0, the host comes out empty and the link is refused.
    if (!host.empty() && host.front() == '[') host = host.substr(0, host.find(']') + 1);   // [::1]:8000
    else host = host.substr(0, host.find(':'));
    return !host.empty() && host != "[]";
}

bool safe_link(const std::string& url) {
    if (page_link(url)) return true;
    // The one mail link the game opens: a plain address and the game's subject, nothing more.
    const std::string prefix = "mailto:";
    // rfind from position 0 is a starts-with test, in lower case only. The length test keeps the
    // subtractions below from wrapping.
    if (url.rfind(prefix, 0) != 0 || url.size() < prefix.size() + std::strlen(kFeedbackSubject)) return false;
    const size_t subject = url.size() - std::strlen(kFeedbackSubject);
    // With a 7-character prefix and a 27-character subject, a link of 40 has its subject at 13 and
    // 6 characters of address between. That part may hold no '?', '&' or ',', so no further field
    // or recipient fits in.
    return url.compare(subject, std::string::npos, kFeedbackSubject) == 0 &&
           plain_mail_address(url.substr(prefix.size(), subject - prefix.size()));
}

bool plain_mail_address(const std::string& address) {
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) return false;
    // The domain may be empty here; the search for a dot below then fails first, before front()
    // and back() are reached.
    const std::string name = address.substr(0, at), domain = address.substr(at + 1);
    // Spelled out as ASCII ranges because std::isalnum depends on the locale.
    auto alnum = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (unsigned char c : name)
        if (!alnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    // The domain: labels of letters, digits and hyphens, at least two of them.
    if (domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string::npos)
        return false;
    for (unsigned char c : domain)
        if (!alnum(c) && c != '.' && c != '-') return false;
    return true;
}

// An address that fails the test gives an empty string, which safe_link refuses; any other result
// passes it.
std::string feedback_mail_link(const std::string& address) {
    if (!plain_mail_address(address)) return {};
    return "mailto:" + address + kFeedbackSubject;
}

PixelRect canvas_to_display(const View& view, const PixelRect& port_on_display, const CanvasRect& r) {
    // Canvas units to port pixels (the view), port pixels to display pixels (how the port is
    // shown), each edge rounded to the nearest pixel, then held to the shown port.
    const double sx = port_on_display.w / std::max(1.0, view.region_w);
    const double sy = port_on_display.h / std::max(1.0, view.region_h);
    auto edge = [](double origin, double at, double scale, int lo, int hi) {
        const double v = std::round(origin + at * scale);
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int left = port_on_display.x, top = port_on_display.y;
    const int right = left + port_on_display.w, bottom = top + port_on_display.h;
    // Edges are rounded, not sizes, so rectangles that touch on the canvas still touch on the
    // display. At scale 0.5, x 101 and width 51 give edges 51 and 76, a width of 25.
    const int x0 = edge(left, r.x, sx, left, right), x1 = edge(left, r.x + r.w, sx, left, right);
    const int y0 = edge(top, r.y, sy, top, bottom), y1 = edge(top, r.y + r.h, sy, top, bottom);
    // A rectangle wholly outside the port has both edges held to the same side, and ends up here
    // with no size.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Only the main track is held back, and only while the boss's is in the stream; the boss's track
// may replace the main one.
bool music_starts(const std::string& name, const std::string& track_in_stream) {
    return !(name == "soundtrack" && track_in_stream == "boss_soundtrack");
}

bool device_is_mobile(DeviceKind k) { return k == DeviceKind::android || k == DeviceKind::ios; }

const char* device_name(DeviceKind k) {
    switch (k) {
    case DeviceKind::desktop: return "desktop";
    case DeviceKind::android: return "android";
    case DeviceKind::ios: return "ios";
    case DeviceKind::linux_desktop: return "linux";
    }
    // Reached only by a value outside the enum's named cases.
    return "desktop";
}

// Each '#' ends a line, and a wrap of 0 or less turns word wrapping off. Empty paragraphs keep
// their line: "a##b" gives three, and a trailing '#' adds an empty one. The result has at least
// one line.
std::vector<TextLine> TextMetrics::layout(Font f, const std::string& s, double wrap) {
    if (wrap <= 0 && s.find('#') == std::string::npos) return {{s, width(f, s)}};   // one line
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t hash = s.find('#', start);
        std::string para = s.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
        if (wrap <= 0) {
            lines.push_back({para, width(f, para)});
        } else {
            // Words wrap at spaces once the line would pass the wrap width.
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                // A line exactly as wide as the wrap still fits. The test for an empty line lets a
                // word wider than the wrap stand alone, unsplit, rather than push an empty line
                // before it.
                if (!line.empty() && width(f, candidate) > wrap) {
                    lines.push_back({line, width(f, line)});
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back({line, width(f, line)});
        }
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    return lines;
}

// The width of the widest line.
double TextMetrics::text_width(Font f, const std::string& s, double wrap) {
    if (wrap <= 0 && s.find('#') == std::string::npos) return width(f, s);   // one line, as it stands
    double w = 0;
    for (auto& l : layout(f, s, wrap)) w = std::max(w, l.width);
    return w;
}

// Counts wrapped and empty lines alike; a `sep` of 0 or less falls back on the font's line height.
// Two lines at 57 make 114.
double TextMetrics::text_height(Font f, const std::string& s, double sep, double wrap) {
    auto lines = layout(f, s, wrap);
    double lh = sep > 0 ? sep : line_height(f);
    return lh * static_cast<double>(lines.size());
}

namespace {
// Indexed by the value of Key, so the order must follow the enum. The assertions below catch a
// missing name but not two that are swapped.
constexpr const char* kKeyNames[] = {"backspace", "escape", "left", "right", "space",
                                     "enter",     "up",     "down", "tab",   "shift+tab"};
constexpr const char* kPadNames[] = {"a",             "b",    "x",      "y",      "back",   "start",
                                     "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
static_assert(sizeof kKeyNames / sizeof *kKeyNames == static_cast<size_t>(Key::count));
static_assert(sizeof kPadNames / sizeof *kPadNames == static_cast<size_t>(PadButton::count));
} // namespace

// A value out of range, Key::count included, gives an empty string and not a null pointer.
const char* key_name(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(Key::count) ? kKeyNames[i] : "";
}

// The reverse of key_name, matching case exactly. `out` is left as it was when no name matches.
bool key_by_name(const char* name, Key& out) {
    for (size_t i = 0; i < static_cast<size_t>(Key::count); ++i)
        if (std::strcmp(name, kKeyNames[i]) == 0) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

const char* pad_button_name(PadButton b) {
    const auto i = static_cast<size_t>(b);
    return i < static_cast<size_t>(PadButton::count) ? kPadNames[i] : "";
}

// Follows key_by_name: an unknown name returns false and leaves `out` alone.
bool pad_button_by_name(const char* name, PadButton& out) {
    for (size_t i = 0; i < static_cast<size_t>(PadButton::count); ++i)
        if (std::strcmp(name, kPadNames[i]) == 0) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

} // namespace vel
