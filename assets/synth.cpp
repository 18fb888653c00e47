// The game's sounds and its two music tracks, synthesised when the game is built (by
// assets/soundgen, which ships what this makes). Nothing here is
// sampled: every sound is a handful of voices (oscillators with an envelope, a pitch
// glide, a filter) laid into a mix, and the music is a score of such notes. The same
// name and rate always give the same samples, bit for bit.
//
// Levels: effects are normalised to a peak between 0.55 and 0.9 of full scale (the loud
// moments of the game loudest), the music to 0.36, so an effect always stands clear above
// the track that plays under it.
//
// The music loops: a track is exactly a whole number of bars long and is rendered onto a
// circle, so a note that rings past the last bar sounds on at the start, its echoes and
// reverb included. The last sample therefore flows into the first without a seam.
#include "assets/assets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vel::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---------------------------------------------------------------------------------------
// Building blocks

// sin(2π·cycles) from a table: every build synthesises every sound, so it has to be quick.
class SineTable {
public:
    static constexpr int N = 4096;
    SineTable() {
        for (int i = 0; i <= N; ++i) v_[i] = static_cast<float>(std::sin(2 * kPi * i / N));
    }
    double operator()(double cycles) const {
        // The fractional part without std::floor, which is a library call on plain x86-64.
        double f = cycles - static_cast<double>(static_cast<long long>(cycles));
        if (f < 0) f += 1;
        double x = f * N;
        int i = static_cast<int>(x);
        if (i >= N) i = N - 1;
        double fr = x - i;
        return v_[i] + (v_[i + 1] - v_[i]) * fr;
    }

private:
    std::array<float, N + 1> v_{};
};
const SineTable& sine_table() {
    static const SineTable t;
    return t;
}

// A small xorshift generator: noise must be the same on every machine and every run.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double uni() { return next() * (1.0 / 4294967296.0); }   // [0, 1)
    double bip() { return uni() * 2 - 1; }                   // [-1, 1)
};

// Band-limiting correction for the jumps of saw and square waves.
inline double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// State-variable filter (trapezoidal form): stable at every cutoff below Nyquist.
struct Svf {
    double ic1 = 0, ic2 = 0, k = 1.4, a1 = 0, a2 = 0, a3 = 0;
    void set(double fc, double q, int rate) {
        fc = std::clamp(fc, 10.0, 0.45 * rate);
        double g = std::tan(kPi * fc / rate);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void tick(double v0, double& lp, double& bp, double& hp) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = v0 - k * v1 - v2;
    }
};

enum class Wave { sine, triangle, saw, square, noise };
enum class Filter { none, lowpass, bandpass, highpass };

// One voice: an oscillator (or noise), its pitch movement, envelope and filter.
struct Voice {
    Wave wave = Wave::sine;
    double freq = 440;
    double to_freq = 0, glide = 0;            // exponential glide to to_freq over `glide` s
    double vibrato_hz = 0, vibrato_semis = 0, vibrato_delay = 0;
    double pulse = 0.5;                       // duty of the square wave
    std::array<double, 4> harmonics{1, 0, 0, 0};   // sine only: levels of partials 1 to 4
    double fm_ratio = 0, fm_index = 0, fm_decay = 0; // phase modulation; decay 0 keeps the index
    double attack = 0.003, decay = 0, sustain = 1, release = 0.01;  // decay: time constant
    Filter filter = Filter::none;
    double cutoff = 1000, to_cutoff = 0, cutoff_tau = 0.1, q = 0.707;
    double tremolo_hz = 0, tremolo_depth = 0;
    double gain = 1;
    std::uint32_t seed = 1;
};

std::vector<float> render(const Voice& v, double dur, int rate) {
    const int n = std::max(1, static_cast<int>(std::lround(dur * rate)));
    std::vector<float> out(static_cast<size_t>(n));
    const SineTable& sine = sine_table();
    Rng rng(v.seed);
    Svf svf;
    const double dt = 1.0 / rate;
    double phase = 0, mod_phase = 0;
    double freq = v.freq;
    const int glide_n = v.to_freq > 0 ? std::max(1, static_cast<int>(v.glide * rate)) : 0;
    const double glide_mul = glide_n ? std::pow(v.to_freq / v.freq, 1.0 / glide_n) : 1;
    const double decay_mul = v.decay > 0 ? std::exp(-dt / v.decay) : 1;
    const double fm_mul = v.fm_decay > 0 ? std::exp(-dt / v.fm_decay) : 1;
    double decay_level = 1, fm_index = v.fm_index;
    const int attack_n = std::max(1, static_cast<int>(v.attack * rate));
    const int release_n = std::max(1, static_cast<int>(v.release * rate));
    const double cutoff_end = v.to_cutoff > 0 ? v.to_cutoff : v.cutoff;
    const double cutoff_mul = std::exp(-16 * dt / std::max(1e-4, v.cutoff_tau));
    double cutoff_dev = v.cutoff - cutoff_end;   // distance from the end cutoff, shrinking
    // Partials above the top of the voice's pitch range that would fold back are left out.
    int partials = 1;
    const double top_hz = std::max(v.freq, v.to_freq) * std::exp2(v.vibrato_semis / 12);
    for (int h = 1; h < 4; ++h)
        if (v.harmonics[h] != 0 && top_hz * (h + 1) < 0.45 * rate) partials = h + 1;
    for (int i = 0; i < n; ++i) {
        const double t = i * dt;
        // Pitch.
        double f = freq;
        if (v.vibrato_semis > 0 && t > v.vibrato_delay)
        {
            // 2^y for the small y of a vibrato, to second order.
            const double y = 0.693147 * v.vibrato_semis / 12 * sine(v.vibrato_hz * (t - v.vibrato_delay));
            f *= 1 + y + 0.5 * y * y;
        }
        if (i < glide_n) freq *= glide_mul;
        const double inc = f * dt;
        // Oscillator.
        double s = 0;
        switch (v.wave) {
        case Wave::sine: {
            double p = phase;
            if (v.fm_index > 0) {
                p += fm_index * sine(mod_phase);
                mod_phase += inc * v.fm_ratio;
                fm_index *= fm_mul;
            }
            const double s1 = sine(p);
            s = v.harmonics[0] * s1;
            if (partials > 1) {
                // The upper partials from the fundamental's sine and cosine (multiple-angle
                // identities): cheaper than looking each one up.
                const double c1 = sine(p + 0.25);
                const double s2 = 2 * s1 * c1, c2 = 1 - 2 * s1 * s1;
                s += v.harmonics[1] * s2;
                if (partials > 2) s += v.harmonics[2] * s1 * (3 - 4 * s1 * s1);
                if (partials > 3) s += v.harmonics[3] * 2 * s2 * c2;
            }
            break;
        }
        case Wave::triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
        case Wave::saw: s = 2 * phase - 1 - poly_blep(phase, inc); break;
        case Wave::square: {
            s = phase < v.pulse ? 1 : -1;
            s += poly_blep(phase, inc);
            double t2 = phase + 1 - v.pulse;
            t2 -= std::floor(t2);
            s -= poly_blep(t2, inc);
            s -= 2 * v.pulse - 1;   // a pulse that is not square carries a DC offset
            break;
        }
        case Wave::noise: s = rng.bip(); break;
        }
        phase += inc;
        if (phase >= 1) phase -= 1;
        // Filter, its cutoff moving towards the end value.
        if (v.filter != Filter::none) {
            if ((i & 15) == 0) {
                svf.set(cutoff_end + cutoff_dev, v.q, rate);
                cutoff_dev *= cutoff_mul;
            }
            double lp, bp, hp;
            svf.tick(s, lp, bp, hp);
            s = v.filter == Filter::lowpass ? lp : v.filter == Filter::bandpass ? bp : hp;
        }
        // Envelope: attack, fall to the sustain level, release into the end of the note.
        double e = i < attack_n ? static_cast<double>(i) / attack_n : 1;
        if (v.decay > 0) {
            e *= v.sustain + (1 - v.sustain) * decay_level;
            if (i >= attack_n) decay_level *= decay_mul;
        }
        const int left = n - i;
        if (left < release_n) e *= 0.5 - 0.5 * sine(0.5 * left / release_n + 0.25);
        if (v.tremolo_depth > 0) e *= 1 - v.tremolo_depth * (0.5 + 0.5 * sine(v.tremolo_hz * t));
        out[static_cast<size_t>(i)] = static_cast<float>(s * e * v.gain);
    }
    return out;
}

// A mix of voices. A looping mix is a circle: whatever runs past the end sounds at the start.
struct Mix {
    std::vector<float> s;
    int rate;
    bool loop;
    Mix(double seconds, int r, bool looping)
        : s(static_cast<size_t>(std::max(1L, std::lround(seconds * r)))), rate(r), loop(looping) {}

    void add(double t0, const std::vector<float>& v, double gain = 1) {
        const long n = static_cast<long>(s.size());
        long at = std::lround(t0 * rate);
        if (loop) at = ((at % n) + n) % n;
        const float g = static_cast<float>(gain);
        long i = 0;
        const long len = static_cast<long>(v.size());
        if (!loop && at < 0) i = -at;   // the part before the start is lost
        while (i < len) {
            const long pos = (at + i) % n;
            if (!loop && at + i >= n) break;
            const long run = std::min(len - i, n - pos);
            for (long k = 0; k < run; ++k) s[static_cast<size_t>(pos + k)] += v[static_cast<size_t>(i + k)] * g;
            i += run;
        }
    }
    // A voice laid in at t0. Scores repeat their notes, so each distinct note is drawn once
    // and reused: that keeps the synthesis of the music quick.
    void voice(double t0, double dur, const Voice& v) {
        std::vector<double> key = {dur,           static_cast<double>(v.wave), v.freq, v.to_freq, v.glide,
                                   v.vibrato_hz,  v.vibrato_semis, v.vibrato_delay, v.pulse,
                                   v.harmonics[0], v.harmonics[1], v.harmonics[2], v.harmonics[3],
                                   v.fm_ratio,    v.fm_index,   v.fm_decay,  v.attack,  v.decay,
                                   v.sustain,     v.release,    static_cast<double>(v.filter),
                                   v.cutoff,      v.to_cutoff,  v.cutoff_tau, v.q,  v.tremolo_hz,
                                   v.tremolo_depth, static_cast<double>(v.seed)};
        auto it = drawn.find(key);
        if (it == drawn.end()) {
            Voice unit = v;
            unit.gain = 1;
            it = drawn.emplace(std::move(key), render(unit, dur, rate)).first;
        }
        add(t0, it->second, v.gain);
    }

    std::map<std::vector<double>, std::vector<float>> drawn;
};

// Echoes: `taps` repeats, each `delay` later and `feedback` quieter than the one before.
void echo(Mix& m, double delay, double feedback, int taps, double wet) {
    const std::vector<float> dry = m.s;
    const long n = static_cast<long>(dry.size());
    const long d = std::lround(delay * m.rate);
    double g = wet;
    for (int k = 1; k <= taps; ++k, g *= feedback) {
        const long shift = m.loop ? (k * d) % n : k * d;
        const float gf = static_cast<float>(g);
        for (long i = 0; i < n; ++i) {
            long from = i - shift;
            if (from < 0) {
                if (!m.loop) continue;
                from += n;
            }
            m.s[static_cast<size_t>(i)] += dry[static_cast<size_t>(from)] * gf;
        }
    }
}

// A small room: four damped combs and two allpasses. For a looping mix the room is first
// filled with the last seconds of the mix, so the reverb of the end rings on at the start
// (older sound has died away by then).
void reverb(Mix& m, double wet, double room, double damp) {
    struct Line {
        std::vector<float> buf;
        size_t at = 0;
        float low = 0;
    };
    const double scale = m.rate / 44100.0;
    const int comb_len[4] = {1116, 1188, 1277, 1356};
    const int ap_len[2] = {556, 441};
    Line comb[4], ap[2];
    for (int c = 0; c < 4; ++c) comb[c].buf.assign(static_cast<size_t>(std::max(1.0, comb_len[c] * scale)), 0);
    for (int a = 0; a < 2; ++a) ap[a].buf.assign(static_cast<size_t>(std::max(1.0, ap_len[a] * scale)), 0);
    const float fb = static_cast<float>(room), d = static_cast<float>(damp), wetf = static_cast<float>(wet);
    std::vector<float> out(m.s.size());
    const size_t n = m.s.size();
    const size_t warm = m.loop ? std::min(n, static_cast<size_t>(4.0 * m.rate)) : 0;
    for (int pass = m.loop ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = pass == 0 ? n - warm : 0; i < n; ++i) {
            // The tiny offset keeps the decaying lines out of denormal numbers, which are slow.
            const float in = m.s[i] * 0.25f + 1e-18f;
            float y = 0;
            for (Line& c : comb) {
                float& cell = c.buf[c.at];
                c.low = cell * (1 - d) + c.low * d;
                y += cell;
                cell = in + c.low * fb;
                if (++c.at == c.buf.size()) c.at = 0;
            }
            for (Line& a : ap) {
                float& cell = a.buf[a.at];
                const float held = cell;
                cell = y + held * 0.5f;
                y = held - y;
                if (++a.at == a.buf.size()) a.at = 0;
            }
            out[i] = m.s[i] + wetf * y;
        }
    }
    m.s = std::move(out);
}

// The finished sound: scaled to its peak, as 16-bit samples. Music loses its DC offset (a
// constant shift keeps the loop seamless); effects fade over their last milliseconds.
std::vector<std::int16_t> finish(Mix& m, double peak) {
    std::vector<float>& s = m.s;
    if (m.loop) {
        double mean = 0;
        for (float x : s) mean += x;
        mean /= static_cast<double>(s.size());
        for (float& x : s) x = static_cast<float>(x - mean);
    } else {
        const size_t fade = std::min(s.size(), static_cast<size_t>(0.006 * m.rate));
        for (size_t i = 0; i < fade; ++i)
            s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / static_cast<double>(fade)));
    }
    double top = 0;
    for (float x : s) top = std::max(top, static_cast<double>(std::abs(x)));
    const double k = top > 0 ? peak * 32767.0 / top : 0;
    std::vector<std::int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        const double x = std::clamp(s[i] * k, -32767.0, 32767.0);
        out[i] = static_cast<std::int16_t>(x < 0 ? x - 0.5 : x + 0.5);
    }
    return out;
}

// A few voices that many sounds share.
Voice bell(double hz, double gain, double ring = 0.35, double brightness = 1.6, double ratio = 3.5) {
    Voice v;
    v.freq = hz;
    v.fm_ratio = ratio;
    v.fm_index = brightness;
    v.fm_decay = ring * 0.4;
    v.attack = 0.002;
    v.decay = ring;
    v.sustain = 0;
    v.release = 0.02;
    v.gain = gain;
    return v;
}

Voice pluck(double hz, double gain, double ring = 0.3) {
    Voice v;
    v.freq = hz;
    v.harmonics = {1, 0.35, 0.12, 0.05};
    v.attack = 0.004;
    v.decay = ring;
    v.sustain = 0;
    v.release = 0.03;
    v.gain = gain;
    return v;
}

Voice noise(double gain, Filter filter, double cutoff, double to_cutoff, double tau, double q, std::uint32_t seed) {
    Voice v;
    v.wave = Wave::noise;
    v.filter = filter;
    v.cutoff = cutoff;
    v.to_cutoff = to_cutoff;
    v.cutoff_tau = tau;
    v.q = q;
    v.gain = gain;
    v.seed = seed;
    return v;
}

Voice thump(double from_hz, double to_hz, double glide, double ring, double gain) {
    Voice v;
    v.freq = from_hz;
    v.to_freq = to_hz;
    v.glide = glide;
    v.harmonics = {1, 0.2, 0, 0};
    v.attack = 0.002;
    v.decay = ring;
    v.sustain = 0;
    v.release = 0.02;
    v.gain = gain;
    return v;
}

// ---------------------------------------------------------------------------------------
// The effects

using Maker = std::function<std::vector<std::int16_t>(int rate)>;

// A tap on a button: a short, bright tick with a little body.
std::vector<std::int16_t> button_click(int rate) {
    Mix m(0.07, rate, false);
    Voice tick = thump(2400, 1500, 0.015, 0.010, 0.8);
    tick.harmonics = {1, 0, 0, 0};
    m.voice(0, 0.07, tick);
    m.voice(0, 0.07, thump(700, 500, 0.02, 0.018, 0.45));
    Voice snap = noise(0.5, Filter::bandpass, 5000, 3000, 0.01, 1.2, 11);
    snap.decay = 0.004;
    snap.sustain = 0;
    m.voice(0, 0.03, snap);
    return finish(m, 0.6);
}

// "Not possible": two buzzy low notes, the second lower, a tritone apart.
std::vector<std::int16_t> short_denial(int rate) {
    Mix m(0.34, rate, false);
    for (int k = 0; k < 2; ++k) {
        Voice v;
        v.wave = Wave::square;
        v.pulse = 0.3;
        v.freq = k == 0 ? midi_hz(58) : midi_hz(52);
        v.to_freq = v.freq * 0.96;
        v.glide = 0.12;
        v.filter = Filter::lowpass;
        v.cutoff = 1600;
        v.to_cutoff = 700;
        v.cutoff_tau = 0.08;
        v.attack = 0.004;
        v.release = 0.03;
        v.gain = 0.5;
        m.voice(k * 0.15, k == 0 ? 0.12 : 0.17, v);
    }
    return finish(m, 0.7);
}

// One step of the results counter: a tiny two-note coin blip (it repeats every 3 frames).
std::vector<std::int16_t> score_coin(int rate) {
    Mix m(0.11, rate, false);
    Voice a;
    a.wave = Wave::square;
    a.freq = midi_hz(83);
    a.filter = Filter::lowpass;
    a.cutoff = 5000;
    a.attack = 0.002;
    a.release = 0.004;
    a.gain = 0.35;
    m.voice(0, 0.03, a);
    Voice b = a;
    b.freq = midi_hz(88);
    b.decay = 0.03;
    b.sustain = 0;
    b.release = 0.02;
    m.voice(0.03, 0.08, b);
    m.voice(0.03, 0.08, bell(midi_hz(100), 0.12, 0.04, 0.6, 2));
    return finish(m, 0.5);
}

// A stop within the energy, before the target: a light rising fifth.
std::vector<std::int16_t> success(int rate) {
    Mix m(0.5, rate, false);
    m.voice(0, 0.3, pluck(midi_hz(76), 0.5, 0.12));
    m.voice(0.08, 0.42, pluck(midi_hz(83), 0.5, 0.16));
    m.voice(0.08, 0.42, bell(midi_hz(95), 0.12, 0.12, 1.0, 2));
    return finish(m, 0.7);
}

// A stop within the energy, at or past the target: a softer falling minor third, wooden.
std::vector<std::int16_t> success_minor(int rate) {
    Mix m(0.42, rate, false);
    auto marimba = [](double hz, double gain) {
        Voice v = pluck(hz, gain, 0.09);
        v.harmonics = {1, 0, 0, 0.25};
        return v;
    };
    m.voice(0, 0.2, marimba(midi_hz(72), 0.5));
    m.voice(0.1, 0.32, marimba(midi_hz(69), 0.5));
    return finish(m, 0.6);
}

// A 2-pointer (and a falling gem landing): two glassy chimes a fifth apart.
std::vector<std::int16_t> two_pointer_sound(int rate) {
    Mix m(0.75, rate, false);
    m.voice(0, 0.6, bell(midi_hz(79), 0.5, 0.28, 1.8));
    m.voice(0.09, 0.66, bell(midi_hz(86), 0.5, 0.32, 1.8));
    m.voice(0.09, 0.5, pluck(midi_hz(86), 0.15, 0.15));
    reverb(m, 0.25, 0.7, 0.4);
    return finish(m, 0.8);
}

// A 3-pointer, the best moment of the game: a fast rising arpeggio that lands on a full,
// bright major chord with a low boom under it and sparkles above it.
std::vector<std::int16_t> bulls_eye(int rate) {
    Mix m(1.5, rate, false);
    const double arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) m.voice(i * 0.055, 0.5, bell(midi_hz(arp[i] + 12), 0.35, 0.2, 1.4, 2));
    const double hit = 0.22;
    const double chord[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
        Voice v;
        v.wave = Wave::saw;
        v.freq = midi_hz(chord[i]) * (i % 2 ? 1.003 : 0.997);
        v.filter = Filter::lowpass;
        v.cutoff = 5000;
        v.to_cutoff = 900;
        v.cutoff_tau = 0.35;
        v.attack = 0.01;
        v.decay = 0.5;
        v.sustain = 0.25;
        v.release = 0.35;
        v.vibrato_hz = 5.5;
        v.vibrato_semis = 0.08;
        v.vibrato_delay = 0.3;
        v.gain = 0.16;
        m.voice(hit, 1.2, v);
    }
    m.voice(hit, 1.2, bell(midi_hz(96), 0.3, 0.5, 1.2, 2));
    m.voice(hit, 0.5, thump(130, 45, 0.18, 0.16, 0.55));
    const double sparkle[][2] = {{0.36, 103}, {0.47, 100}, {0.55, 108}, {0.66, 105}, {0.78, 103}, {0.92, 108}};
    for (const auto& s : sparkle) m.voice(s[0], 0.3, bell(midi_hz(s[1]), 0.1, 0.08, 0.8, 2));
    Voice air = noise(0.12, Filter::highpass, 6000, 0, 0.1, 0.7, 33);
    air.attack = 0.005;
    air.decay = 0.3;
    air.sustain = 0;
    m.voice(hit, 0.8, air);
    reverb(m, 0.3, 0.78, 0.35);
    return finish(m, 0.9);
}

// Gems won: a quick glittering run up a pentatonic scale.
std::vector<std::int16_t> diamond_collect(int rate) {
    Mix m(0.75, rate, false);
    const double run[] = {88, 91, 93, 95, 98, 100, 103};
    for (int i = 0; i < 7; ++i) m.voice(i * 0.035, 0.4, bell(midi_hz(run[i]), 0.3, 0.12, 1.2, 3.5));
    Voice glitter = noise(0.08, Filter::highpass, 8000, 0, 0.1, 0.7, 7);
    glitter.tremolo_hz = 30;
    glitter.tremolo_depth = 0.8;
    glitter.decay = 0.2;
    glitter.sustain = 0;
    m.voice(0, 0.45, glitter);
    reverb(m, 0.3, 0.72, 0.3);
    return finish(m, 0.8);
}

// Something flies off: filtered noise sweeping upward, swelling and gone.
std::vector<std::int16_t> fast_whoosh(int rate) {
    Mix m(0.42, rate, false);
    Voice v = noise(1, Filter::bandpass, 350, 4200, 0.2, 1.8, 21);
    v.attack = 0.16;
    v.release = 0.24;
    m.voice(0, 0.42, v);
    Voice low = noise(0.5, Filter::lowpass, 300, 900, 0.2, 0.9, 22);
    low.attack = 0.14;
    low.release = 0.2;
    m.voice(0, 0.36, low);
    return finish(m, 0.7);
}

// The run is lost: three falling steps and a long last note that sags and wobbles.
std::vector<std::int16_t> game_over(int rate) {
    Mix m(1.7, rate, false);
    const double steps[] = {67, 66, 65};
    auto horn = [](double hz, double gain) {
        Voice v;
        v.wave = Wave::square;
        v.pulse = 0.42;
        v.freq = hz;
        v.filter = Filter::lowpass;
        v.cutoff = 2200;
        v.to_cutoff = 800;
        v.cutoff_tau = 0.25;
        v.attack = 0.02;
        v.release = 0.06;
        v.gain = gain;
        return v;
    };
    for (int i = 0; i < 3; ++i) m.voice(i * 0.32, 0.28, horn(midi_hz(steps[i]), 0.4));
    Voice last = horn(midi_hz(64), 0.45);
    last.to_freq = midi_hz(62.6);
    last.glide = 0.7;
    last.vibrato_hz = 6;
    last.vibrato_semis = 0.25;
    last.vibrato_delay = 0.15;
    last.release = 0.3;
    m.voice(0.96, 0.72, last);
    Voice sub = thump(midi_hz(40), midi_hz(38.6), 0.7, 0.5, 0.25);
    m.voice(0.96, 0.72, sub);
    reverb(m, 0.18, 0.7, 0.5);
    return finish(m, 0.8);
}

// A mission won: a brass fanfare, three quick calls and a held major chord, a drum roll
// of timpani under it and a cymbal swell.
std::vector<std::int16_t> victory_fulfilled(int rate) {
    Mix m(2.0, rate, false);
    auto brass = [](double hz, double gain, double release) {
        Voice v;
        v.wave = Wave::saw;
        v.freq = hz;
        v.filter = Filter::lowpass;
        v.cutoff = 600;
        v.to_cutoff = 3200;
        v.cutoff_tau = 0.06;
        v.attack = 0.015;
        v.release = release;
        v.gain = gain;
        return v;
    };
    for (int i = 0; i < 3; ++i) m.voice(i * 0.12, 0.1, brass(midi_hz(67), 0.35, 0.03));
    const double chord[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) {
        Voice v = brass(midi_hz(chord[i]) * (i % 2 ? 1.002 : 0.998), i == 3 ? 0.35 : 0.22, 0.5);
        v.vibrato_hz = 5;
        v.vibrato_semis = 0.1;
        v.vibrato_delay = 0.4;
        m.voice(0.38, 1.5, v);
    }
    for (int i = 0; i < 3; ++i) m.voice(i * 0.12, 0.3, thump(110, 80, 0.1, 0.12, 0.35));
    m.voice(0.38, 0.9, thump(98, 55, 0.3, 0.35, 0.6));
    Voice cymbal = noise(0.2, Filter::highpass, 5000, 0, 0.1, 0.7, 5);
    cymbal.attack = 0.3;
    cymbal.decay = 0.4;
    cymbal.sustain = 0;
    cymbal.release = 0.3;
    m.voice(0.2, 1.5, cymbal);
    reverb(m, 0.25, 0.8, 0.35);
    return finish(m, 0.9);
}

// STRIKE lands: a dry, hard knock.
std::vector<std::int16_t> stop_sound(int rate) {
    Mix m(0.25, rate, false);
    m.voice(0, 0.25, thump(220, 60, 0.06, 0.07, 0.8));
    Voice crack = noise(0.6, Filter::highpass, 2500, 0, 0.1, 0.8, 3);
    crack.decay = 0.012;
    crack.sustain = 0;
    m.voice(0, 0.08, crack);
    return finish(m, 0.75);
}

// The boss walks (looped): two heavy mechanical steps over a low hum.
std::vector<std::int16_t> boss_moving(int rate) {
    const double len = 0.8;
    Mix m(len, rate, true);
    Voice hum;
    hum.wave = Wave::saw;
    hum.freq = 55.0;   // 44 whole cycles in the loop: the hum closes on itself
    hum.filter = Filter::lowpass;
    hum.cutoff = 260;
    hum.gain = 0.18;
    hum.tremolo_hz = 2.5;   // two pulses per loop
    hum.tremolo_depth = 0.6;
    // The hum closes on itself, but its filter needs time to settle: draw two loops of it
    // and keep the second, which starts in the state in which it ends.
    hum.attack = 0;
    hum.release = 0;
    std::vector<float> h = render(hum, 2 * len, rate);
    h.erase(h.begin(), h.begin() + static_cast<long>(h.size() / 2));
    m.add(0, h);
    for (int k = 0; k < 2; ++k) {
        const double t = k * 0.4;
        m.voice(t + 0.004, 0.3, thump(90, 40, 0.08, 0.09, 0.7));
        Voice clank = bell(k ? 310 : 290, 0.2, 0.06, 2.5, 1.41);
        m.voice(t + 0.01, 0.2, clank);
        Voice grit = noise(0.25, Filter::bandpass, 1200, 500, 0.05, 1.5, 40 + k);
        grit.decay = 0.04;
        grit.sustain = 0;
        m.voice(t + 0.004, 0.15, grit);
    }
    return finish(m, 0.7);
}

// The boss fades from sight: a ghostly falling shimmer.
std::vector<std::int16_t> boss_becomes_invisible(int rate) {
    Mix m(0.95, rate, false);
    const double start[] = {1046, 1318, 1568};
    for (int i = 0; i < 3; ++i) {
        Voice v;
        v.freq = start[i];
        v.to_freq = start[i] / 4;
        v.glide = 0.9;
        v.fm_ratio = 1.5;
        v.fm_index = 0.8;
        v.vibrato_hz = 9 + i;
        v.vibrato_semis = 0.4;
        v.attack = 0.05;
        v.decay = 0.35;
        v.sustain = 0;
        v.release = 0.2;
        v.gain = 0.25;
        m.voice(i * 0.03, 0.9, v);
    }
    Voice breath = noise(0.3, Filter::bandpass, 3000, 600, 0.4, 2.0, 9);
    breath.attack = 0.08;
    breath.release = 0.5;
    m.voice(0, 0.9, breath);
    reverb(m, 0.35, 0.8, 0.3);
    return finish(m, 0.7);
}

// The boss is struck, one way: a crunching blow.
std::vector<std::int16_t> boss_hit1(int rate) {
    Mix m(0.36, rate, false);
    Voice body;
    body.wave = Wave::saw;
    body.freq = 240;
    body.to_freq = 55;
    body.glide = 0.2;
    body.filter = Filter::lowpass;
    body.cutoff = 3000;
    body.to_cutoff = 300;
    body.cutoff_tau = 0.06;
    body.decay = 0.09;
    body.sustain = 0;
    body.release = 0.04;
    body.gain = 0.6;
    m.voice(0, 0.34, body);
    Voice crunch = noise(0.7, Filter::lowpass, 6000, 400, 0.04, 0.9, 13);
    crunch.decay = 0.05;
    crunch.sustain = 0;
    m.voice(0, 0.2, crunch);
    return finish(m, 0.85);
}

// The boss is struck, the other way: a metal clang with a thud.
std::vector<std::int16_t> boss_hit2(int rate) {
    Mix m(0.45, rate, false);
    m.voice(0, 0.45, bell(330, 0.5, 0.14, 4.0, 1.41));
    m.voice(0, 0.45, bell(497, 0.25, 0.1, 3.0, 1.73));
    m.voice(0, 0.25, thump(120, 50, 0.1, 0.08, 0.6));
    Voice hiss = noise(0.3, Filter::highpass, 3500, 0, 0.1, 0.8, 17);
    hiss.decay = 0.03;
    hiss.sustain = 0;
    m.voice(0, 0.12, hiss);
    return finish(m, 0.85);
}

// A missed strike: the boss laughs, "HA ha ha ha ha", a deep voice falling away. A buzzing
// glottal tone through the formants of an open "a".
std::vector<std::int16_t> boss_laugh(int rate) {
    Mix m(1.05, rate, false);
    const double onset[] = {0, 0.19, 0.35, 0.51, 0.67};
    for (int k = 0; k < 5; ++k) {
        const double pitch = 150 * std::pow(0.93, k);
        const double loud = k == 0 ? 1.0 : 0.8 - 0.08 * k;
        const double formant[][3] = {{700, 1.0, 6}, {1150, 0.6, 8}, {2600, 0.25, 10}};
        for (const auto& f : formant) {
            Voice v;
            v.wave = Wave::saw;
            v.freq = pitch;
            v.to_freq = pitch * 0.85;
            v.glide = 0.14;
            v.filter = Filter::bandpass;
            v.cutoff = f[0];
            v.q = f[2];
            v.attack = 0.012;
            v.decay = 0.06;
            v.sustain = 0.2;
            v.release = 0.04;
            v.gain = loud * f[1];
            m.voice(onset[k], 0.15, v);
        }
        Voice breath = noise(loud * 0.4, Filter::bandpass, 1300, 0, 0.1, 1.5, 50 + k);
        breath.attack = 0.005;
        breath.decay = 0.03;
        breath.sustain = 0;
        m.voice(onset[k], 0.08, breath);
    }
    reverb(m, 0.2, 0.7, 0.4);
    return finish(m, 0.85);
}

// A burst while the beaten boss rises: a short, dull explosion.
std::vector<std::int16_t> boss_short_explo(int rate) {
    Mix m(0.5, rate, false);
    Voice blast = noise(1, Filter::lowpass, 3000, 180, 0.09, 0.8, 61);
    blast.decay = 0.12;
    blast.sustain = 0;
    blast.release = 0.1;
    m.voice(0, 0.5, blast);
    m.voice(0, 0.4, thump(90, 38, 0.2, 0.14, 0.6));
    return finish(m, 0.75);
}

// The beaten boss blows up: a long rumble with crackles falling away.
std::vector<std::int16_t> boss_long_explo(int rate) {
    Mix m(2.3, rate, false);
    Voice blast = noise(1, Filter::lowpass, 2200, 70, 0.5, 0.9, 71);
    blast.attack = 0.008;
    blast.decay = 0.6;
    blast.sustain = 0;
    blast.release = 0.5;
    m.voice(0, 2.3, blast);
    m.voice(0, 1.6, thump(70, 28, 1.0, 0.6, 0.8));
    Rng rng(72);
    double t = 0.05;
    for (int k = 0; k < 16; ++k) {
        Voice crack = noise(0.5 * (1 - k / 18.0), Filter::bandpass, 800 + 2500 * rng.uni(), 0, 0.1, 1.2, 80 + k);
        crack.attack = 0.001;
        crack.decay = 0.02;
        crack.sustain = 0;
        m.voice(t, 0.1, crack);
        t += 0.04 + 0.1 * rng.uni() + k * 0.006;
    }
    reverb(m, 0.2, 0.8, 0.5);
    return finish(m, 0.9);
}

// ---------------------------------------------------------------------------------------
// The music

constexpr double kMusicPeak = 0.36;

// `soundtrack`: calm and open, for long sessions. D major at 90 beats a minute, 16 bars of
// four, the progression Dmaj7 - Bm7 - Gmaj7 - A four times: soft organ pads, a round bass,
// a plucked arpeggio with echoes, and in the second half a flute-like tune.
constexpr double kCalmBpm = 90;
constexpr int kCalmBars = 16;
double calm_length() { return kCalmBars * 4 * 60.0 / kCalmBpm; }

std::vector<std::int16_t> soundtrack(int rate) {
    const double beat = 60.0 / kCalmBpm, bar = 4 * beat;
    Mix m(calm_length(), rate, true);
    Mix arps(calm_length(), rate, true);
    struct Chord { double bass; double pad[3]; double arp[4]; };
    const Chord chords[4] = {
        {50, {54, 57, 61}, {74, 78, 81, 85}},   // Dmaj7
        {47, {54, 57, 62}, {71, 74, 78, 81}},   // Bm7
        {43, {54, 59, 62}, {67, 71, 74, 78}},   // Gmaj7
        {45, {52, 57, 61}, {69, 73, 76, 81}},   // A
    };
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int b = 0; b < kCalmBars; ++b) {
        const Chord& c = chords[b % 4];
        const double t0 = b * bar;
        for (double p : c.pad) {
            Voice v;
            v.freq = midi_hz(p);
            v.harmonics = {1, 0.3, 0.14, 0.06};
            v.attack = 0.9;
            v.release = 1.3;
            v.tremolo_hz = 0.75 + p * 0.01;
            v.tremolo_depth = 0.25;
            v.gain = 0.085;
            m.voice(t0, bar + 1.1, v);
        }
        for (int half = 0; half < 2; ++half) {
            Voice v;
            v.freq = midi_hz(c.bass - 12 * (half == 1 && b % 2));
            v.harmonics = {1, 0.45, 0.15, 0};
            v.attack = 0.02;
            v.decay = 0.8;
            v.sustain = 0.35;
            v.release = 0.25;
            v.gain = 0.22;
            m.voice(t0 + half * 2 * beat, 2 * beat, v);
        }
        // The arpeggio thins out in the first four bars and walks at full pace afterwards.
        for (int e = 0; e < 8; ++e) {
            if (b < 4 && e % 2) continue;
            const double hz = midi_hz(c.arp[pattern[e]]);
            arps.voice(t0 + e * beat / 2, 0.9, pluck(hz, e % 2 ? 0.15 : 0.19, 0.28));
            if (e == 0) arps.voice(t0, 1.2, bell(hz * 2, 0.05, 0.5, 0.9, 2));   // a glint on the bar
        }
    }
    echo(arps, beat * 0.75, 0.45, 3, 0.4);
    for (size_t i = 0; i < m.s.size(); ++i) m.s[i] += arps.s[i];
    // The tune, bars 9 to 16: {bar, beat, length in beats, note}.
    const double tune[][4] = {
        {8, 0, 2, 81},  {8, 2, 1, 78},  {8, 3, 1, 76},  {9, 0, 3, 78},  {9, 3, 1, 74},
        {10, 0, 2, 76}, {10, 2, 1, 74}, {10, 3, 1, 71}, {11, 0, 4, 73},
        {12, 0, 1, 81}, {12, 1, 1, 83}, {12, 2, 2, 81}, {13, 0, 2, 78}, {13, 2, 1, 81},
        {13, 3, 1, 78}, {14, 0, 2, 76}, {14, 2, 2, 74}, {15, 0, 4, 76},
    };
    for (const auto& n : tune) {
        Voice v;
        v.freq = midi_hz(n[3]);
        v.harmonics = {1, 0.12, 0.05, 0};
        v.attack = 0.07;
        v.decay = 1.2;
        v.sustain = 0.5;
        v.release = 0.2;
        v.vibrato_hz = 5;
        v.vibrato_semis = 0.12;
        v.vibrato_delay = 0.3;
        v.gain = 0.2;
        m.voice(n[0] * bar + n[1] * beat, n[2] * beat + 0.15, v);
    }
    reverb(m, 0.35, 0.82, 0.4);
    return finish(m, kMusicPeak);
}

// `boss_soundtrack`: tense. E minor at 120 beats a minute, 16 bars: a driving sixteenth
// bass, kick and snare, ticking hats, a trembling string pad, and from bar 9 a square
// lead. Em - Em - C - B, then Em - F - Em - B at the end for the Phrygian bite.
constexpr double kTenseBpm = 120;
constexpr int kTenseBars = 16;
double tense_length() { return kTenseBars * 4 * 60.0 / kTenseBpm; }

std::vector<std::int16_t> boss_soundtrack(int rate) {
    const double beat = 60.0 / kTenseBpm, bar = 4 * beat, six = beat / 4;
    Mix m(tense_length(), rate, true);
    struct Chord { double root; double pad[3]; };
    const Chord em{40, {55, 59, 64}}, c{36, {55, 60, 64}}, b7{35, {54, 59, 63}}, f{41, {57, 60, 65}};
    const Chord bars[16] = {em, em, c, b7, em, em, c, b7, em, em, c, b7, em, f, em, b7};
    const int bass_pattern[16] = {0, 0, 12, 0, 0, 1, 0, 12, 0, 0, 12, 0, 7, 0, 1, 0};
    for (int b = 0; b < kTenseBars; ++b) {
        const double t0 = b * bar;
        const Chord& ch = bars[b];
        for (int s = 0; s < 16; ++s) {
            Voice v;
            v.wave = Wave::saw;
            const int step = bass_pattern[s];
            // The flat second only over the tonic: it is the sound of the threat.
            v.freq = midi_hz(ch.root + (step == 1 && ch.root != 40 ? 0 : step));
            v.filter = Filter::lowpass;
            v.cutoff = s % 4 == 0 ? 1400 : 900;
            v.to_cutoff = 220;
            v.cutoff_tau = 0.05;
            v.q = 1.4;
            v.attack = 0.003;
            v.release = 0.02;
            v.gain = s % 4 == 0 ? 0.3 : 0.22;
            m.voice(t0 + s * six, six * 0.9, v);
        }
        for (int q = 0; q < 4; ++q) {
            const double t = t0 + q * beat;
            if (q % 2 == 0) {
                m.voice(t, 0.3, thump(160, 45, 0.07, 0.16, 0.55));
            } else {
                Voice snare = noise(0.35, Filter::bandpass, 1900, 1200, 0.05, 0.9, 1000 + (b + q) % 3);
                snare.decay = 0.07;
                snare.sustain = 0;
                m.voice(t, 0.2, snare);
                m.voice(t, 0.12, thump(200, 170, 0.05, 0.04, 0.2));
            }
        }
        if (b % 2 == 1) m.voice(t0 + 3.5 * beat, 0.3, thump(160, 45, 0.07, 0.14, 0.4));
        const int hats = b >= 4 ? 16 : 8;
        for (int h = 0; h < hats; ++h) {
            // Four hits of noise, reused round the bar, are enough to make a hat sound alive.
            Voice hat = noise(h % 2 ? 0.07 : 0.11, Filter::highpass, 7500, 0, 0.1, 0.8, 2000 + (h + b) % 4);
            hat.decay = 0.018;
            hat.sustain = 0;
            hat.release = 0.005;
            m.voice(t0 + h * bar / hats, 0.06, hat);
        }
        for (double p : ch.pad) {
            Voice v;
            v.freq = midi_hz(p);
            v.harmonics = {1, 0.5, 0.3, 0.2};
            v.attack = 0.4;
            v.release = 0.5;
            v.tremolo_hz = 8;
            v.tremolo_depth = 0.5;
            v.gain = 0.06;
            m.voice(t0, bar + 0.3, v);
        }
    }
    // The lead from bar 9: {bar, beat, length in beats, note}.
    const double lead[][4] = {
        {8, 0, 1, 76},  {8, 1, 1, 79},  {8, 2, 2, 83},  {9, 0, 1, 81},  {9, 1, 1, 79},  {9, 2, 2, 78},
        {10, 0, 1, 79}, {10, 1, 1, 76}, {10, 2, 2, 72}, {11, 0, 2, 75}, {11, 2, 2, 78},
        {12, 0, 2, 76}, {12, 2, 1, 79}, {12, 3, 1, 83}, {13, 0, 2, 81}, {13, 2, 2, 77},
        {14, 0, 1, 79}, {14, 1, 1, 78}, {14, 2, 2, 76}, {15, 0, 4, 75},
    };
    for (const auto& n : lead) {
        Voice v;
        v.wave = Wave::square;
        v.pulse = 0.3;
        v.freq = midi_hz(n[3] - 12);
        v.filter = Filter::lowpass;
        v.cutoff = 2600;
        v.to_cutoff = 1500;
        v.cutoff_tau = 0.2;
        v.attack = 0.01;
        v.release = 0.08;
        v.vibrato_hz = 6;
        v.vibrato_semis = 0.15;
        v.vibrato_delay = 0.2;
        v.gain = 0.16;
        m.voice(n[0] * bar + n[1] * beat, n[2] * beat - 0.03, v);
    }
    reverb(m, 0.2, 0.7, 0.5);
    return finish(m, kMusicPeak);
}

// ---------------------------------------------------------------------------------------
// The table of sounds

struct SoundEntry {
    const char* name;
    double seconds;
    bool music;
    std::vector<std::int16_t> (*make)(int rate);
};

const std::vector<SoundEntry>& sound_table() {
    static const std::vector<SoundEntry> t = {
        {"button_click", 0.07, false, button_click},
        {"short_denial", 0.34, false, short_denial},
        {"bulls_eye", 1.5, false, bulls_eye},
        {"two_pointer_sound", 0.75, false, two_pointer_sound},
        {"success", 0.5, false, success},
        {"success_minor", 0.42, false, success_minor},
        {"game_over", 1.7, false, game_over},
        {"diamond_collect", 0.75, false, diamond_collect},
        {"fast_whoosh", 0.42, false, fast_whoosh},
        {"score_coin", 0.11, false, score_coin},
        {"victory_fulfilled", 2.0, false, victory_fulfilled},
        {"stop_sound", 0.25, false, stop_sound},
        {"boss_moving", 0.8, false, boss_moving},
        {"boss_becomes_invisible", 0.95, false, boss_becomes_invisible},
        {"boss_hit1", 0.36, false, boss_hit1},
        {"boss_hit2", 0.45, false, boss_hit2},
        {"boss_laugh", 1.05, false, boss_laugh},
        {"boss_short_explo", 0.5, false, boss_short_explo},
        {"boss_long_explo", 2.3, false, boss_long_explo},
        {"soundtrack", calm_length(), true, soundtrack},
        {"boss_soundtrack", tense_length(), true, boss_soundtrack},
    };
    return t;
}

const SoundEntry* find_sound(const std::string& name) {
    for (const SoundEntry& e : sound_table())
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

std::vector<std::string> sound_names() {
    std::vector<std::string> names;
    for (const SoundEntry& e : sound_table()) names.emplace_back(e.name);
    return names;
}

bool is_music(const std::string& name) {
    const SoundEntry* e = find_sound(name);
    return e && e->music;
}

double sound_duration(const std::string& name) {
    const SoundEntry* e = find_sound(name);
    return e ? e->seconds : 0;
}

std::vector<std::int16_t> synthesize(const std::string& name, int rate) {
    const SoundEntry* e = find_sound(name);
    if (!e || rate <= 0) return {};
    return e->make(rate);
}

} // namespace vel::assets
