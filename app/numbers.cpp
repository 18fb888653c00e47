/*
 * Turns outside text into numbers that are known to lie within a stated range, and puts such
 * ranges into words for error messages. A size such as 720x1280 is split and checked here, then
 * each side goes through the same reader as single numbers.
 */
#include "app/numbers.hpp"

#include <cmath>
#include <cstdio>
#include "engine/ini.hpp"

namespace vel {

std::optional<double> read_number(std::string_view text, const NumberRange& range) {
    const std::optional<double> v = parse_number(text);
    if (!v || *v < range.lo || *v > range.hi) return std::nullopt;
    if (range.whole && *v != std::trunc(*v)) return std::nullopt;
    return v;
}

// `w` and `h` are set only once both sides pass, so a refused text leaves them as they were.
bool display_size(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::string_view sw = text.substr(0, x), sh = text.substr(x + 1);
    // Stricter than read_number: a sign, a point or an exponent is refused, and so is a second x,
    // since "720x1280x2" leaves "1280x2" as the height.
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(sw) || !digits(sh)) return false;
    const auto vw = read_number(sw, kDisplaySide), vh = read_number(sh, kDisplaySide);
    if (!vw || !vh) return false;
    w = static_cast<int>(*vw);
    h = static_cast<int>(*vh);
    return true;
}

std::string describe(const NumberRange& range) {
    std::string out = range.whole ? "a whole number" : "a number";
    if (range.lo == -DBL_MAX && range.hi == DBL_MAX) return out;
    const auto bound = [](double v) {
        char b[32];
        // Below 1e16 a bound is written out in full, so 2^53 reads 9007199254740992.
        std::snprintf(b, sizeof b, std::fabs(v) < 1e16 ? "%.0f" : "%g", v);
        return std::string(b);
    };
    return out + " from " + bound(range.lo) + " to " + bound(range.hi);
}

} // namespace vel
