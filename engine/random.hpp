#pragma once
#include <cstdint>

namespace vel {

// The game's random source. Our own generator and our own range mapping, so that a
// seeded run draws the same numbers on every machine and every standard library.
class Random {
public:
    void seed(std::uint64_t s);
    // A random whole number from a to b, both ends included, each equally likely.
    // With b < a the range is empty and a is returned.
    long range(long a, long b);
    double real();   // [0, 1)
    std::uint64_t next();
private:
    std::uint64_t s_[2] = {0x9e3779b97f4a7c15ULL, 0xbf58476d1ce4e5b9ULL};
};

} // namespace vel
