#include "campaign/missionboss_shower.hpp"

#include <algorithm>
#include <cmath>
#include "campaign/boss.hpp"
#include "core/text.hpp"
#include "turn/score_controller.hpp"
#include "engine/game.hpp"

namespace vel {

void missionboss_shower::fields(FieldVisitor& v) {
    v.field("gem_span", gem_span);
    v.field("in_fight", in_fight);
    v.field("rising", rising);
    v.field("slide", slide);
    v.field("from_x", from_x);
    v.field("target_x", target_x);
    fade.fields(v);
}

void missionboss_shower::on_create() {
    Game& game = g();
    const double W = game.st.view_width;
    from_x = W;
    if (game.exists<boss>()) {
        // A hit in a boss fight: it stops left of the hits still needed, and it comes out from
        // the left edge of their icon (the label is right-aligned), so that it never passes
        // over the score display.
        in_fight = 1;
        from_x = std::min(W, score_icon_x(game));
        target_x = std::min(W - 92, from_x - 10);
        set_timer(0, 50);
    } else {
        // A refill on the map: it stops left of the gem count at the top right.
        target_x = W - game.draw.text_width(Font::small_font, whole(game.st.hard_currency)) - 46;
    }
    x = from_x;
    y = 0;
}

void missionboss_shower::on_update() {
    if (fade.mode == Fade::kIn) {
        if (fade.rise()) {
            fade.mode = Fade::kRest;
            rising = 0;
            if (in_fight == 1) set_timer(0, 70);
        }
    } else if (fade.mode == Fade::kOut) {
        if (fade.fall()) {
            destroy();
            return;
        }
    }
    slide = std::min(1.0, slide + 0.07);
    x = from_x + std::sin(slide * M_PI / 2) * (target_x - from_x);
    if (in_fight == 0 && !timed_ && rising == 0 && slide >= 1) {
        timed_ = true;
        set_timer(0, 30);
    }
}

void missionboss_shower::on_timer(int n) {
    if (n == 0) fade.fade_out();
}

void missionboss_shower::on_draw() {
    Draw& d = g().draw;
    sliding_figure_text(g(), fade.level);
    if (in_fight == 1) d.text(x, 25, "-1");
    else d.text(x, 20, std::string("-").append(whole(gem_span)));
    d.set_alpha(1);
}

} // namespace vel
