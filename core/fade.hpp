#pragma once
// The fade lifecycle shared by almost every element: `animation_var` is the fade level
// (the opacity it draws with), `animation_mode` 0 rest, 1 fading in, 2 fading out.
#include <algorithm>
#include <cmath>

namespace vel {

class Element;

// Fade levels step by amounts such as 0.2 that do not add up exactly in floating point:
// a level counts as at its end value within this tolerance.
constexpr double kFadeEps = 1e-6;
inline bool level_is(double level, double end) { return std::abs(level - end) < kFadeEps; }

struct FadeSteps {
    double full = 1;
    double in = 0.14;
    double out = 0.14;
    bool clamped = true;
};

// One frame of the lifecycle. Returns true when the element faded out and was removed.
bool fade_frame(Element& e, double& var, double& mode, const FadeSteps& s);

} // namespace vel
