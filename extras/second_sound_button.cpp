#include "extras/second_sound_button.hpp"

#include "extras/sound_settings.hpp"

namespace vel {

void second_sound_button::action() {
    cope_with_sound(g(), 1);
    active = 0;
    // After the change: silent when the new mode is 0.
    g().play("button_click");
}

int second_sound_button::icon_frame() const {
    static constexpr int kFrames[] = {23, 16, 18};   // silent, sounds only, music and sounds
    return kFrames[sound_mode(g().st.sound_playing)] + (g().st.bar_type == 1 ? 1 : 0);
}

} // namespace vel
