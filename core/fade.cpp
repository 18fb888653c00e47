#include "core/fade.hpp"

#include "engine/element.hpp"

namespace vel {

bool fade_frame(Element& e, double& var, double& mode, const FadeSteps& s) {
    if (mode == 1 && var < s.full && !level_is(var, s.full))
        var += s.clamped ? std::min(s.in, s.full - var) : s.in;
    if (mode == 2 && var > 0 && !level_is(var, 0))
        var -= s.clamped ? std::min(s.out, var) : s.out;
    if (mode == 1 && level_is(var, s.full)) mode = 0;
    if (mode == 2 && level_is(var, 0)) {
        mode = 0;
        e.destroy();
        return true;
    }
    return false;
}

} // namespace vel
