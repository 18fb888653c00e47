/*
 * Runs a two-word xorshift128+ state, filled from one number by splitmix, and maps the draws of
 * next to whole numbers and fractions.
 */
#include "engine/random.hpp"

namespace vel {

static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::seed(std::uint64_t s) {
    s_[0] = splitmix(s);
    s_[1] = splitmix(s);
    // From an all-zero state next would give 0 forever.
    if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

std::uint64_t Random::next() {   // xorshift128+
    std::uint64_t a = s_[0];
    const std::uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s_[1] + b;
}

long Random::range(long a, long b) {
    // No draw is taken here, so the sequence does not move.
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(b - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do { r = next(); } while (r >= limit);
    return a + static_cast<long>(r % span);
}

// The top 53 bits over 2^53, so the largest result is just below 1.
double Random::real() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

} // namespace vel
