#include "shop/bartype_button.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

void bartype_button::on_release() {
    Game& game = g();
    // Under the help overlay a release does nothing at all, not even the save.
    if (help_overlay_shown(game)) return;
    if (leaving_screen(game)) {
        if (active == 1) active = 0;
        return;
    }
    GameState& st = game.st;
    const bool pressed = active == 1 && fade.shown();
    double style = st.bar_type;
    if (pressed) {
        style = style == 1 ? 0 : 1;
        active = 0;
    }
    // Every release, pressed on the button or not, keeps style 0 on scheme 13 and saves the
    // style. A flip that could not be saved does not happen.
    style = bar_style_on(st.pallete, style);
    if (!pressed) st.bar_type = style;
    const bool saved = game.save().write("score_section", "bar_type", style);
    if (!pressed) return;
    if (saved) {
        st.bar_type = style;
        game.play("button_click");
    } else {
        game.play("short_denial");
        game.refused_by_save();
    }
}

} // namespace vel
