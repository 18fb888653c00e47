#pragma once
// The fade lifecycle that almost every element has: a level (the opacity it draws with), a
// mode (0 at rest, 1 fading in, 2 fading out and then removed) and the steps it moves by.
// A kind owns a Fade and steps it from its update; the Fade lists its own fields under the
// names scripts know them by (`animation_var`, `animation_mode`, and `animation_speed` for
// the kinds that have one), so a kind's field table states only what is its own.
#include <algorithm>
#include <cmath>

namespace vel {

class Element;
class FieldVisitor;

// Fade levels step by amounts such as 0.2 that do not add up exactly in floating point:
// a level counts as at its end value within this tolerance.
constexpr double kFadeEps = 1e-6;
inline bool level_is(double level, double end) { return std::abs(level - end) < kFadeEps; }

struct FadeSteps {
    double full = 1;      // the level at which the element is fully shown
    double in = 0.14;
    double out = 0.14;
    bool clamped = true;  // a clamped step never passes its end value
};

// The names a Fade lists its fields under; nullptr leaves a field out.
struct FadeNames {
    const char* level = "animation_var";
    const char* mode = "animation_mode";
    // A kind with `animation_speed` moves by that one step both ways, and scripts may set it.
    const char* speed = nullptr;
};

class Fade {
public:
    static constexpr double kRest = 0, kIn = 1, kOut = 2;
    enum class Event { none, arrived, removed };

    explicit Fade(FadeSteps steps = {}, double level = 0, double mode = kIn, FadeNames names = {})
        : level(level), mode(mode), steps(steps), names_(names) {}

    // One frame of the lifecycle: fading in, the level rises by a step and the fade comes to
    // rest when it arrives at full; fading out, it falls by a step and at 0 the owner is
    // removed in this same frame (its destroy handler runs).
    Event frame(Element& owner);
    // Single steps, for kinds whose own modes go beyond in and out. Each is true once the
    // level is at its end (full, or 0).
    bool rise();
    bool fall();

    bool shown() const { return level_is(level, steps.full); }
    void fade_out() { mode = kOut; }
    void fields(FieldVisitor& v);

    double level;
    double mode;
    FadeSteps steps;

private:
    double out_step() const { return names_.speed ? steps.in : steps.out; }
    FadeNames names_;
};

// The field names of a fade that has no mode of its own (covers that only ever go one way).
constexpr FadeNames kLevelOnly{"animation_var", nullptr, nullptr};
// The field names of a fade with a speed that scripts can see and set.
constexpr FadeNames kWithSpeed{"animation_var", "animation_mode", "animation_speed"};

} // namespace vel
