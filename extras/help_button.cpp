#include "extras/help_button.hpp"

#include "extras/realhelp_cutscene.hpp"

namespace vel {

void help_button::on_update() {
    double& level = fade.level;
    if (fade.mode == Fade::kIn) {
        if (fade.rise()) fade.mode = kPulseDown;
    } else if (fade.mode == kPulseDown) {
        level -= std::min(0.04, level - 0.25);
        if (level_is(level, 0.25)) fade.mode = kPulseUp;
    } else if (fade.mode == kPulseUp) {
        level += std::min(0.04, 1 - level);
        if (level_is(level, 1)) fade.mode = kPulseDown;
    } else {
        fade.frame(*this);
    }
}

bool help_button::shown_for_press() const {
    // Any level from 0.25 up counts, and any level while pulsing; not once it fades out.
    if (fade.mode == Fade::kOut) return false;
    return fade.level >= 0.25 - kFadeEps || fade.mode == kPulseDown || fade.mode == kPulseUp;
}

void help_button::on_title_left() {
    // Near full it leaves faster, so that it is gone with the rest of the row.
    if (fade.level > 0.7) fade.steps.out = 0.1;
    fade.fade_out();
}

void help_button::action() {
    active = 2;
    fade.fade_out();
    g().create<realhelp_cutscene>(0, 0);
    g().play("button_click");
}

} // namespace vel
