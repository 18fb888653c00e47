#include "campaign/boss_button.hpp"

#include "campaign/boss.hpp"
#include "core/covers.hpp"
#include "turn/controllior.hpp"

namespace vel {

void boss_button::on_update() {
    button_parent::on_update();
    if (dead()) return;
    // Nobody struck: at 100 per cent the button strikes by itself.
    if (active == 0 && g().st.percentage >= 100) strike();
}

void boss_button::on_press() {
    if (leaving_screen(g())) return;
    if (active == 0 && g().st.percentage_block == 0 && fade.shown()) strike();
}

void boss_button::strike() {
    Game& game = g();
    GameState& st = game.st;
    boss_sound_stop(game);
    boss* b = game.find<boss>();
    if (b) b->laughing = 0;   // the bobbing stops where it is
    game.play("button_click");
    active = 3;
    fade.fade_out();
    set_timer(0, 5);
    st.percentage_block = 1;   // the bar stops at the percentage of this frame
    const double p = st.percentage;
    if (b && b->take_strike(p)) {
        game.play("stop_sound", 4);
        if (auto* c = game.find<controllior>()) c->bossmission_fill = p;   // drains from here
    } else {
        game.play("short_denial", 4);
    }
}

} // namespace vel
