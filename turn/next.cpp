/*
 * Fades in a cover of a newly picked colour, makes that colour the game's palette while the screen
 * is hidden, then fades out. On the play screen the same hidden moment resets the turn: the old
 * result elements go and a score_painter starts the next one.
 */
#include "turn/next.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/instant_restart_button.hpp"
#include "core/palette.hpp"
#include "engine/save_file.hpp"
#include "turn/after_painter.hpp"
#include "turn/aftermath.hpp"
#include "turn/controllior.hpp"
#include "turn/results_shower.hpp"
#include "turn/score_painter.hpp"

namespace vel {

void next::on_create() { new_color = choose_different_color(g()); }

void next::on_update() {
    if (fade.frame(*this) == Fade::Event::arrived) set_timer(0, 12);
}

void next::on_timer(int n) {
    if (n != 0) return;
    Game& game = g();
    GameState& st = game.st;
    st.pallete = new_color;
    // With no controllior present, only the palette changes under the cover.
    if (game.exists<controllior>()) {
        reset_values(game);
        for (auto* e : game.all<results_shower>()) e->destroy();
        for (auto* e : game.all<aftermath>()) e->destroy();
        for (auto* e : game.all<after_painter>()) e->destroy();
        if (auto* corner = game.find<instant_restart_button>()) corner->really = 0;
        if (st.mission_toggled != 1 && st.current_score > st.best_score)
            game.save().write("score_section", "best_score", st.current_score);
        game.create<score_painter>(0, 0);
    }
    fade.fade_out();
}

void next::on_draw() {
    pick_new_color(g(), new_color);
    cover_canvas(g(), fade.level);
}

} // namespace vel
