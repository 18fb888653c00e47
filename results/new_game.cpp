/*
 * Covers the screen with a rising fade and changes to the play room once it has arrived.
 */
#include "results/new_game.hpp"

#include <algorithm>
#include "core/buttons.hpp"
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "shop/particles.hpp"

namespace vel {

void new_game::on_create() {
    // `restart_button` takes the same value after acting; its back key needs 0.
    for (auto* b : g().all<parent_micro_button>()) b->active = 3;
}

void new_game::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) {
        destroy_particle_layer(g());
        g().goto_room(RoomId::Main_Room);
    }
}

void new_game::on_draw() {
    do_colors(g());
    cover_canvas(g(), fade.level);
}

} // namespace vel
