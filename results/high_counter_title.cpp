/*
 * Fades the right-hand chalice in and creates its number when the fade reports arrival.
 */
#include "results/high_counter_title.hpp"

#include <algorithm>
#include "assets/assets.hpp"
#include "engine/game.hpp"
#include "results/counter_layout.hpp"
#include "results/high_counter.hpp"

namespace vel {

void high_counter_title::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) g().create<high_counter>(0, 0);
}

void high_counter_title::on_draw() {
    // In mission mode frame 5 is also what fills the left chalice, so that one grows towards this
    // picture.
    const int frame = g().st.mission_toggled == 1 ? 5 : 4;
    g().draw.sprite(assets::bigger_chalice, frame, g().st.view_width * 0.75, kChaliceY, 1, 1, 0,
                    std::min(1.0, fade.level));
}

} // namespace vel
