#include "extras/sound_settings.hpp"

#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

int sound_mode(double stored) { return stored == 0 ? 0 : stored == 1 ? 1 : 2; }

void cope_with_sound(Game& g, int change) {
    int mode = sound_mode(g.save().read("sound_section", "playing", 2));
    if (change == 1) mode = (mode + 1) % 3;
    g.st.sound_playing = mode;
    Audio& a = g.audio();
    if (mode == 2) {
        // The music goes on where it was paused, or starts if it is not playing.
        a.master_volume(1);
        // The boss's track plays in the main one's place from a boss's intro to the way back
        // to the map: the main one waits until then.
        if (!a.playing("boss_soundtrack")) {
            a.resume("soundtrack");
            if (!a.playing("soundtrack")) g.play("soundtrack", 10, true);
        }
    } else {
        a.master_volume(mode == 1 ? 1 : 0);
        a.pause("soundtrack");
    }
    if (change == 1) g.save().write("sound_section", "playing", mode);
}

} // namespace vel
