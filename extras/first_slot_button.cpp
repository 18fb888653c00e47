#include "extras/first_slot_button.hpp"

#include "engine/game.hpp"

namespace vel {

void first_slot_button::on_back_key() {
    Game& game = g();
    // Under the help the key closes the help. Once GO is pressed, or the help was opened, the
    // title screen is going: the button would be gone before its timer fired, and the key
    // would quit a run that has begun. One key asks once.
    if (blocked() || fade.mode == Fade::kOut || quitting == 1) return;
    quitting = 1;
    game.create<title_quitter>(0, 0);
    game.play("button_click");
    set_timer(9, 7);
}

void first_slot_button::on_timer(int n) {
    if (n == 9) g().quit();
}

} // namespace vel
