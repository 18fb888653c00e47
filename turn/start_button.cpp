/*
 * Runs the button that moves play on, from the title into a run and from one turn to the next. The
 * caption is worked out afresh from the score and situation whenever it is drawn. An accepted
 * release starts the fade and the particles, then either sends the title off or creates the
 * transition between turns. The title screen gives way only when the button is destroyed.
 */
#include "turn/start_button.hpp"

#include "core/campaign_parents.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"
#include "shop/particles.hpp"
#include "turn/next.hpp"
#include "turn/title_screen.hpp"
#include "turn/titles_painter.hpp"

namespace vel {

void start_button::on_create() {
    button_parent::on_create();
    const GameState& st = g().st;
    target_number = 0;
    // Outside mission mode, or for a type not listed, the number stays 0. With situation 3,
    // "score" gives 3, "specials" and "3pointers" give 1, and "2pointers" gives 0.
    if (st.mission_toggled == 1) {
        const std::string& type = st.mission_type[clamp_mission(st.selected_mission)];
        if (type == "score") target_number = st.situation;
        else if (type == "survive") target_number = 1;
        else if (type == "specials") target_number = st.situation > 1 ? 1 : 0;
        else if (type == "3pointers") target_number = st.situation == 3 ? 1 : 0;
        else if (type == "2pointers") target_number = st.situation == 2 ? 1 : 0;
    }
}

// on_draw tests the first character, so a caption starting with "+" is drawn with the gem.
std::string start_button::current_caption() const {
    const GameState& st = g().st;
    if (st.current_score == 0) return g().exists<campaign_button_parent>() ? "CLASSIC" : "GO!";
    if (st.situation < 2) return "NEXT";
    return std::string("+").append(whole(st.situation));
}

void start_button::on_draw() {
    Game& game = g();
    const double p = pressed_offset();
    const std::string cap = current_caption();
    if (cap[0] != '+') {
        draw_button_face(game, x, y, w, h, p, fade.level, cap);
        return;
    }
    // "+2" or "+3" with the gem after it, the pair centred on the button.
    draw_button_face(game, x, y, w, h, p, fade.level, "");
    Draw& d = game.draw;
    d.set_color({255, 255, 255});
    d.set_alpha(fade.level);
    d.set_font(Font::usual_font);
    d.set_halign(HAlign::left);
    d.set_valign(VAlign::middle);
    const double tw = d.text_width(cap);
    // The gem takes 75 of the width: with w 200 and text 45 wide, the text starts 40 in and the
    // gem's place ends 40 short of the right edge.
    const double tx = x + (w - tw - 75) * 0.5;
    d.text(tx, y + h * 0.5 + p + 4, cap);
    d.sprite(assets::currency_sprite, 0, tx + tw + 37, y + h * 0.5 + p + 9, 1, 1, 0, std::min(1.0, fade.level));
    d.set_alpha(1);
}

void start_button::on_release() {
    Game& game = g();
    if (blocked()) {
        if (active == 1) active = 0;
        return;
    }
    campaign_button_parent* campaign = game.find<campaign_button_parent>();
    if (campaign && campaign->active == 1) {
        active = 0;   // of two buttons held at once, the campaign button wins
        return;
    }
    // An accepted release sets active to 2, so a second one stops here and cannot create another
    // next.
    if (active != 1 || !fade.shown()) return;
    const GameState& st = game.st;
    game.play(st.situation < 2 ? "button_click" : "diamond_collect");
    active = 2;
    fade.fade_out();
    if (auto* title = game.find<titles_painter>()) {
        title->fade.fade_out();
        title_screen_going(game);
    } else {
        game.create<next>(0, 0);
    }
    const double cx = x + w * 0.5, cy = y + h * 0.5;
    if (st.situation > 1) {
        emit_particle(game, 1, cx, cy);
        emit_particle(game, 3, cx, cy);
        if (st.situation == 3) emit_particle(game, 2, cx, cy);
    }
    create_target_particles(game, x, y, target_number);
    if (campaign) campaign->fade.fade_out();
}

// Runs after NEXT too, when the score display is normally already visible and is left alone.
void start_button::on_destroy() { title_screen_gives_way(g()); }

} // namespace vel
