#include "turn/controllior.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "extras/sound_settings.hpp"
#include "results/achievements.hpp"
#include "shop/particles.hpp"
#include "turn/aftermath.hpp"
#include "turn/percent_painter.hpp"
#include "turn/stop_button.hpp"
#include "turn/title_screen.hpp"

namespace vel {

void controllior::on_create() {
    g().seed_from_clock();
    g().st.button_increment = 20;
    do_color_schemes(g());
    do_scaling(g());
    create_values_initial(g());
    create_particle_layer(g());
    cope_with_sound(g(), 0);
    bossmission_fill = 0;
    create_title_elements(g());
    // What the game service missed: the campaign first, then the specials.
    do_achievements_missions_check(g());
    do_achievements_check(g());
}

void controllior::on_update() {
    GameState& st = g().st;
    // The boss's drain: the bar shows the value at the hit and empties by 2 per frame.
    if (bossmission_fill > 0) {
        bossmission_fill -= std::min(2.0, bossmission_fill);
        st.percentage = bossmission_fill;
    }
    if (st.percentage_block == 0 && st.percentage < 100) st.percentage += 1;
    // Nobody pressed STOP: the bar stops itself at 100, judged like any other stop.
    if (st.percentage >= 100) {
        if (auto* stop = g().find<stop_button>(); stop && stop->active != 3) {
            stop->active = 3;
            stop->fade.fade_out();
            stop->set_timer(0, 5);
            st.percentage_block = 1;
            g().create<aftermath>(0, 0);
        }
    }
    st.bar_type = bar_style_on(st.pallete, st.bar_type);
    // Back from a pause while the target is shown: the bar changes width, so the player
    // cannot measure the screen while the game is away.
    if (g().paused_resumed() && g().exists<percent_painter>()) new_bar_width(g());
}

void controllior::on_timer(int n) {
    if (n == 1) g().st.percentage_block = 0;   // the bar starts to fill
}

void controllior::on_key_held(Key k) {
    if (k == Key::escape) g().quit();
}

void controllior::on_room_end() {
    destroy_particle_layer(g());
    g().draw.release_textures_requested = true;
}

void controllior::on_draw() {
    draw_bar(g(), bossmission_fill != 0 ? bossmission_fill : g().st.percentage);
}

BarTrack bar_track(const GameState& st) {
    const double end = std::min(10.0, st.bar_width * 0.5);
    return {end, st.bar_start + end, st.bar_start + st.bar_width - end, (st.bar_width - 2 * end) * 0.01};
}

void draw_bar(Game& g, double v) {
    const GameState& st = g.st;
    Draw& d = g.draw;
    const BarTrack track = bar_track(st);
    const double x0 = st.bar_start, x1 = st.bar_start + st.bar_width, e = track.end;
    const double L = track.unit * v;
    const Color white{255, 255, 255};
    d.set_alpha(1);
    if (st.bar_type != 1) {
        d.set_color(white);
        d.rect(x0, 621, x1, 661);                 // outer body
        do_colors(g);
        d.rect(x0 + e, 631, x1 - e, 651);         // track
        d.set_color(white);
        d.rect(x0 + e, 631, x0 + e + L, 651);     // fill
        do_colors(g);
        d.rect(x0, 621, x0 + e, 661);             // open ends
        d.rect(x1 - e, 621, x1, 661);
        d.rect(x0, 662, x1, 668);                 // strip under the bar
    } else {
        do_colors(g);
        d.rect(x0, 627, x1, 655);                 // body
        d.set_color({0, 0, 0});
        d.set_alpha(0.3);
        d.rect(x0, 627, x1, 655);                 // shade
        d.set_alpha(1);
        d.set_color(white);
        d.rect(x0 + e, 627, x0 + e + L, 655);     // fill
        do_colors(g);
        d.rect(x0, 627, x0 + e, 655);
        d.rect(x1 - e, 627, x1, 655);
        d.rect(x0, 654, x1, 666);                 // strip under the bar
    }
    d.set_alpha(1);
}

} // namespace vel
