#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "turn/turn_kinds.hpp"

namespace vel {

void stop_button::on_press() {
    GameState& st = g().st;
    if (active == 0 && st.percentage_block == 0 && level_is(animation_var, 1)) {
        g().play("button_click");
        active = 3;
        animation_mode = 2;
        set_timer(0, 5);
        st.percentage_block = 1;   // the bar freezes at the percentage of this frame
        g().create<aftermath>(0, 0);
    }
    if (FieldAccess f("text_scale"); Element* number = g().find_kind("percent_painter")) {
        number->fields(f);
        f.set_number(0.5);   // the number jumps to half size and grows back
    }
    if (st.tutorial50 != 0) {
        st.tutorial50 += 1;
        if (st.tutorial50 >= 5) {
            st.tutorial50 = 0;
            g().save().write("score_section", "tutorial50", 0);
        }
    }
}

} // namespace vel
