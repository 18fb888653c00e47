// The number format: every finite double written reads back as itself, plainly (no
// exponent) from 1e-9 up to 1e15; what parse_number accepts is finite and writes back to
// the same value; non-finite values are written as words parse_number refuses. The same
// holds for the C-library form of the format (the web build's), which writes and reads
// exactly as the <charconv> one.
//
// Input: its first 8 bytes as a double, and the whole input as text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/ini.hpp"
#include "tests/fuzz/fuzz_checks.hpp"

namespace {

using vel::fuzz::check;

void check_double(double v) {
    const std::string text = vel::format_number(v);
    check(vel::portable::format_number(v) == text);
    const std::optional<double> back = vel::parse_number(text);
    if (!std::isfinite(v)) {
        check(!back.has_value());
        return;
    }
    check(back.has_value());
    check(*back == v);   // -0 writes as "0", which is equal
    const double a = std::fabs(v);
    if (a >= 1e-9 && a < 1e15) check(text.find_first_of("eE") == std::string::npos);
    if (v == std::trunc(v) && a < 1e15) check(text.find('.') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        check_double(v);
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(vel::portable::parse_number(text) == vel::parse_number(text));
    if (std::optional<double> v = vel::parse_number(text)) {
        check(std::isfinite(*v));
        check_double(*v);
        check(vel::parse_number(vel::format_number(*v)) == *v);
    }
    return 0;
}
