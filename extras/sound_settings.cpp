#include "extras/sound_settings.hpp"

#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

void cope_with_sound(Game& g, int change) {
    double mode = g.save().read("sound_section", "playing", 2);
    if (mode != 0 && mode != 1 && mode != 2) mode = 2;   // a hand-edited value plays as the default
    if (change == 1) {
        mode += 1;
        if (mode >= 3) mode = 0;
    }
    g.st.sound_playing = mode;
    Audio& a = g.audio();
    if (mode == 2) {
        a.master_volume(1);
        a.resume("soundtrack");
        if (!a.playing("soundtrack")) g.play("soundtrack", 10, true);
    } else {
        a.master_volume(mode == 1 ? 1 : 0);
        a.pause("soundtrack");
    }
    if (change == 1) g.save().write("sound_section", "playing", mode);
}

} // namespace vel
