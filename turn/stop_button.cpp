#include "turn/stop_button.hpp"

#include "engine/save_file.hpp"
#include "turn/aftermath.hpp"
#include "turn/percent_painter.hpp"

namespace vel {

void stop_button::on_press() {
    // Once the corner icon has begun to leave the run, STOP takes nothing: a turn judged
    // under the cover would end the run, or start the next turn, on its way to the title.
    if (blocked()) return;
    GameState& st = g().st;
    if (active == 0 && st.percentage_block == 0 && fade.shown()) {
        g().play("button_click");
        active = 3;
        fade.fade_out();
        set_timer(0, 5);
        st.percentage_block = 1;   // the bar freezes at the percentage of this frame
        g().create<aftermath>(0, 0);
    }
    if (auto* number = g().find<percent_painter>()) number->text_scale = 0.5;   // jumps, grows back
    if (st.tutorial50 != 0) {
        st.tutorial50 += 1;
        if (st.tutorial50 >= 5) {
            st.tutorial50 = 0;
            g().save().write("score_section", "tutorial50", 0);
        }
    }
}

} // namespace vel
