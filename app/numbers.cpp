/*
 * Parses a number, keeps it only if it fits a range, and words that range for messages such as
 * those of parse_options.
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

std::string describe(const NumberRange& range) {
    std::string out = range.whole ? "a whole number" : "a number";
    if (range.lo == -DBL_MAX && range.hi == DBL_MAX) return out;
    const auto bound = [](double v) {
        char b[32];
        // Bounds below 1e16 print in full, so kCoordinate reads "from -1000000 to 1000000"; larger
        // ones would overrun 32 bytes.
        std::snprintf(b, sizeof b, std::fabs(v) < 1e16 ? "%.0f" : "%g", v);
        return std::string(b);
    };
    return out + " from " + bound(range.lo) + " to " + bound(range.hi);
}

} // namespace vel
