#include "results/counter_layout.hpp"

#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

double target_in_steps(const GameState& st) {
    const int sel = clamp_mission(st.selected_mission);
    const double target = st.mission_target[sel];
    return st.mission_boss[sel] == 1 ? target / st.mission_bdecreased[sel] : target;
}

void draw_number(Game& g, double x, double y, double alpha, double value) {
    white_centred(g, Font::usual_font, alpha);
    g.draw.text(x, y, whole(value));
    g.draw.set_alpha(1);
}

} // namespace vel
