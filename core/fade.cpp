/*
 * Moves a level one step per call towards full or 0; frame() chooses the direction by mode and
 * destroys the owner once it has faded out.
 */
#include "core/fade.hpp"

#include "engine/element.hpp"

namespace vel {

bool Fade::rise() {
    // Ten steps of 0.1 sum to just under 1; without the tolerance an unclamped level would go on
    // to about 1.1.
    if (level < steps.full && !level_is(level, steps.full))
        level += steps.clamped ? std::min(steps.in, steps.full - level) : steps.in;
    return level_is(level, steps.full);
}

bool Fade::fall() {
    const double step = out_step();
    if (level > 0 && !level_is(level, 0)) level -= steps.clamped ? std::min(step, level) : step;
    return level_is(level, 0);
}

Fade::Event Fade::frame(Element& owner) {
    if (mode == kIn && rise()) {
        mode = kRest;
        return Event::arrived;
    }
    if (mode == kOut && fall()) {
        mode = kRest;
        owner.destroy();
        return Event::removed;
    }
    return Event::none;
}

void Fade::fields(FieldVisitor& v) {
    v.field(names_.level, level);
    if (names_.mode) v.field(names_.mode, mode);
    if (names_.speed) v.field(names_.speed, steps.in);
}

} // namespace vel
