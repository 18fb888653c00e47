#include "extras/exit_button.hpp"

#include "core/covers.hpp"
#include "engine/game.hpp"

namespace vel {

void exit_button::action() {
    Game& game = g();
    fade.level = kSpent;
    game.open_link(feedback_mail_link(game.settings.get("FEEDBACK_MAIL_ADDRESS")));
    game.play("button_click");
}

void exit_button::on_back_key() {
    Game& game = g();
    // Under the help the key closes the help, under a dialog it answers the dialog; spent, the
    // key is left to the corner icon.
    if (blocked() || !fade.shown()) return;
    fade.level = kSpent;
    game.create<extra_exitter>(0, 0);
}

} // namespace vel
