/*
 * Gives the counters of the results screen one way to count a target, arrive and draw their
 * number.
 */
#include "results/counter_layout.hpp"

#include <algorithm>
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

double target_in_steps(const GameState& st) {
    const int sel = clamp_mission(st.selected_mission);
    return in_steps(st, sel, st.mission_target[sel]);
}

bool number_arrives(Fade& fade, double& reducing) {
    if (fade.mode != Fade::kIn) return false;
    const bool shown = fade.rise();
    // Capped so that it lands on exactly 50, which the equality below needs; from 0 that takes ten
    // calls.
    if (reducing < 50) reducing += std::min(5.0, 50 - reducing);
    return shown && reducing == 50;
}

void draw_number(Game& g, double x, double y, double alpha, double value) {
    white_centred(g, Font::usual_font, alpha);
    g.draw.text(x, y, whole(value));
    g.draw.set_alpha(1);
}

} // namespace vel
