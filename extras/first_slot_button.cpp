#include "extras/first_slot_button.hpp"

#include "core/covers.hpp"
#include "engine/game.hpp"

namespace vel {

void first_slot_button::on_back_key() {
    Game& game = g();
    // Under the help the key closes the help. Once the button fades out (GO was pressed, or
    // the help was opened) the title screen is going: the button would be gone before its
    // timer fired, and the key would only click. One key asks once.
    if (help_overlay_shown(game) || leaving_screen(game) || fade.mode == Fade::kOut || quitting == 1) return;
    quitting = 1;
    game.play("button_click");
    set_timer(9, 7);
}

void first_slot_button::on_timer(int n) {
    if (n == 9) g().quit();
}

} // namespace vel
