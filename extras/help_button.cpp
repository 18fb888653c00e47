#include "extras/help_button.hpp"

#include "extras/realhelp_cutscene.hpp"

namespace vel {

void help_button::on_update() {
    if (fade.mode == Fade::kIn) {
        if (fade.rise()) fade.mode = kPulseDown;
    } else if (pulsing()) {
        pulse();
    } else {
        fade.frame(*this);
    }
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
