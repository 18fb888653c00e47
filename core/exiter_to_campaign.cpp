/*
 * Raises a cover over the screen, turning the boss music down as it goes, and opens the mission
 * room once it is opaque. When on_create has chosen a new colour, the cover stays up in it until
 * timer 9 changes the room instead.
 */
#include "core/exiter_to_campaign.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"

namespace vel {

void exiter_to_campaign::on_create() {
    GameState& st = g().st;
    const int sel = clamp_mission(st.selected_mission);
    if (st.mission_toggled == 1 && st.mission_boss[sel] == 1 && st.current_score == 0) {
        change_color = 1;
        new_color = choose_different_color(g());
    }
}

void exiter_to_campaign::on_update() {
    // Read before rise(), so the step that reaches full still counts as rising and sets the boss
    // music to 0.
    const bool rising = fade.level < 1 && !fade.shown();
    const bool opaque = fade.rise();   // not at 3, where the new colour covers the screen
    if (rising && g().audio().playing("boss_soundtrack"))
        g().audio().volume("boss_soundtrack", std::max(0.0, 1 - fade.level), 0);
    if (opaque) {
        if (g().audio().playing("boss_soundtrack")) {
            g().audio().stop("boss_soundtrack");
            g().audio().stop("soundtrack");
            g().play("soundtrack", 7, true);
            g().audio().volume("soundtrack", 0, 0);
            g().audio().volume("soundtrack", 1, 50);
        }
        if (change_color == 1) {
            g().st.pallete = new_color;
            set_timer(9, 10);
            // At 3, rise() adds nothing and returns false, so the timer is not set again on later
            // updates.
            fade.level = 3;   // covered in the new colour; this step is not repeated
        } else {
            g().goto_room(RoomId::Mission_Room);
        }
    }
}

void exiter_to_campaign::on_timer(int n) {
    if (n == 9) g().goto_room(RoomId::Mission_Room);
}

void exiter_to_campaign::on_draw() {
    if (change_color == 1) pick_new_color(g(), new_color);
    else do_colors(g());
    cover_canvas(g(), fade.level);   // above 1 drawn as opaque
}

} // namespace vel
