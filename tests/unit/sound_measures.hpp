#pragma once
// Measures of a sound as heard, shared by the tests of what the build ships (the desktop's
// compiled-in sounds, the web's files): its loudness, the seam of a loop, its fingerprint.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "assets/assets.hpp"

namespace vel::test::sound {


inline double rms(const std::vector<std::int16_t>& s, size_t from = 0, size_t count = SIZE_MAX) {
    const size_t to = std::min(s.size(), count == SIZE_MAX ? s.size() : from + count);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0;
}

// The loudest 25 ms of a sound, as RMS: how loud it is heard at its moment.
inline double loudest_moment(const std::vector<std::int16_t>& s) {
    const size_t w = assets::kSoundRate / 40;
    double top = 0;
    for (size_t at = 0; at < s.size(); at += w / 4) top = std::max(top, rms(s, at, w));
    return top;
}

// How the loop's wrap (last sample into the first) compares with the steps inside the track:
// the wrap's step and its change of slope, each over the 99th percentile of its kind inside.
// And the change of loudness from the last 10 ms into the first over the largest change
// between neighbouring 10 ms inside: a tail cut off at the end, or a silent start, shows here.
struct Seam {
    double step_ratio, bend_ratio, level_ratio;
};
inline Seam seam_of(const std::vector<std::int16_t>& s) {
    const size_t n = s.size();
    auto at = [&](long i) { return static_cast<double>(s[static_cast<size_t>((i % static_cast<long>(n) + n) % n)]); };
    std::vector<double> steps, bends;
    for (size_t i = 2; i < n; ++i) {
        steps.push_back(std::abs(at(i) - at(i - 1)));
        bends.push_back(std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
    }
    auto p99 = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() * 99 / 100), v.end());
        return std::max(1.0, v[v.size() * 99 / 100]);
    };
    const double step = std::abs(at(0) - at(-1));
    const double bend = std::max(std::abs(at(0) - 2 * at(-1) + at(-2)), std::abs(at(1) - 2 * at(0) + at(-1)));
    const size_t w = assets::kSoundRate / 100;
    auto jump = [](double a, double b) { return std::max(a, b) / std::max(1e-4, std::min(a, b)); };
    double inside = 1;
    for (size_t i = w; i + w <= n; i += w) inside = std::max(inside, jump(rms(s, i - w, w), rms(s, i, w)));
    return {step / p99(steps), bend / p99(bends), jump(rms(s, n - w, w), rms(s, 0, w)) / inside};
}

// A sound's fingerprint: its spectrum's shape (dB per octave-half band, 50 Hz to 12.8 kHz,
// relative to its total) and its loudness contour (RMS per 10 ms, relative to its top).
struct Fingerprint {
    std::vector<double> bands, contour;
};

inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x(1);
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

inline Fingerprint fingerprint(const std::vector<std::int16_t>& s) {
    constexpr int kBands = 16, kN = 1024;
    Fingerprint fp;
    std::vector<double> energy(kBands, 1e-12);
    for (size_t at = 0; at < s.size(); at += kN / 2) {
        std::vector<std::complex<double>> a(kN);
        for (int i = 0; i < kN; ++i) {
            const size_t k = at + static_cast<size_t>(i);
            a[static_cast<size_t>(i)] = (k < s.size() ? s[k] / 32768.0 : 0) * (0.5 - 0.5 * std::cos(2 * M_PI * i / kN));
        }
        fft(a);
        for (int k = 1; k < kN / 2; ++k) {
            const double hz = static_cast<double>(k) * assets::kSoundRate / kN;
            if (hz < 50 || hz >= 12800) continue;
            energy[static_cast<size_t>(std::log2(hz / 50) / 8 * kBands)] += std::norm(a[static_cast<size_t>(k)]);
        }
    }
    double total = 0;
    for (double e : energy) total += e;
    for (double e : energy) fp.bands.push_back(std::max(-60.0, 10 * std::log10(e / total)));
    for (size_t at = 0; at < s.size(); at += assets::kSoundRate / 100) fp.contour.push_back(rms(s, at, assets::kSoundRate / 100));
    const double top = *std::max_element(fp.contour.begin(), fp.contour.end());
    for (double& c : fp.contour) c /= top;
    return fp;
}

} // namespace vel::test::sound
