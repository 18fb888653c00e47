/*
 * Speeds a sprite downward by 1.7 more per update, plays one sound past y 1200 and removes it past
 * 1290.
 */
#include "turn/falling_gem.hpp"

#include "assets/assets.hpp"
#include "engine/game.hpp"

namespace vel {

void falling_gem::on_update() {
    speed += 1.7;
    y += speed;
    if (y > 1200 && sounded == 0) {
        sounded = 1;
        g().play("two_pointer_sound");
    }
    if (y > 1290) destroy();
}

void falling_gem::on_draw() { g().draw.sprite(assets::falling_gem_sprite, 0, x, y); }

} // namespace vel
