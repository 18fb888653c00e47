#include "campaign/campaign_button.hpp"

#include <algorithm>
#include "campaign/table/lives.hpp"
#include "core/exiter_to_campaign.hpp"
#include "core/kind_names.hpp"
#include "core/text.hpp"
#include "engine/save_file.hpp"
#include "extras/extras_button.hpp"
#include "shop/bartype_button.hpp"
#include "shop/shop_button.hpp"
#include "turn/start_button.hpp"
#include "turn/title_screen.hpp"
#include "turn/titles_painter.hpp"

namespace vel {

namespace {
// The STORY button stands 117 above GO.
constexpr double kAboveGo = 117;
// The bracket's strokes: 20 long, 5 thick.
constexpr double kStroke = 20, kThick = 5;
}

bool campaign_button::affordable() const {
    const GameState& st = g().st;
    return st.campaign_available == 1 || st.hard_currency >= kPrice;
}

void campaign_button::place() {
    x = column_x(g(), w);
    y = column_y(g(), h) - kAboveGo;
}

void campaign_button::on_create() {
    w = sheet_w(assets::button_sprite);
    h = sheet_h(assets::button_sprite);
    blinking = 0;
    active = 0;
    place();
    if (g().st.mission_toggled == 1) launch_mission();
}

void campaign_button::launch_mission() {
    Game& game = g();
    // A life that cannot be saved as spent is not taken; the mission is played all the same.
    spend_life(game);
    // The title's removal brings the mission's briefing, whose lives row shows what is left.
    if (auto* title = game.find<titles_painter>()) title->destroy();
    for (auto* b : game.all<extras_button>()) b->destroy();
    for (auto* b : game.all<shop_button>()) b->destroy();
    for (auto* b : game.all<bartype_button>()) b->destroy();
    for (auto* b : game.all<campaign_button_parent>()) b->destroy();
    // GO's removal sends the rest of the top row away and brings the score display.
    for (auto* go : game.all<start_button>()) go->destroy();
}

void campaign_button::on_update() {
    place();
    // Of two buttons held at once, this one wins.
    if (active == 1)
        for (auto* go : g().all<start_button>()) go->active = 0;
    // Used, it stays as it is while the screen fades to the map.
    if (active != 2) fade.frame(*this);
}

void campaign_button::action() {
    Game& game = g();
    GameState& st = game.st;
    if (!affordable()) {
        game.play("short_denial");
        set_timer(1, static_cast<int>(blinking_delay));
        return;
    }
    if (st.campaign_available != 1) {
        // The unlock is one write of both keys, applied only once it is in the file. The
        // global follows when the title screen next starts, so the button keeps its price
        // while the screen fades away.
        auto s = game.save().open();
        s.write("score_section", "campaign_available", 1);
        s.write("score_section", "hard_currency", st.hard_currency - kPrice);
        if (!s.close()) {
            game.play("short_denial");
            game.refused_by_save();   // not a lack of gems
            return;
        }
        st.hard_currency -= kPrice;
        game.play("bulls_eye");
    }
    game.play("button_click");
    active = 2;
    if (game.exists<titles_painter>()) game.create<exiter_to_campaign>(0, 0);
    st.mission_toggled = 1;
}

void campaign_button::on_timer(int n) {
    if (n != 1) return;
    // Five blinks of the gem icon, 5 frames a step; the title line counts the gems missing.
    if (blinking < 10) {
        blinking += 1;
        set_timer(1, static_cast<int>(blinking_delay));
    } else {
        blinking = 0;
    }
}

void campaign_button::on_destroy() { title_screen_gives_way(g()); }

void campaign_button::draw_bracket(double alpha, Color colour) {
    Draw& d = g().draw;
    const double W = sheet_w(assets::button_sprite_wider);
    const double right = x + W;
    const double mine = y + h * 0.5 + pressed_offset();
    // Beside GO, following GO's press; where GO has gone, beside its place.
    double go_mid = column_y(g(), h) + h * 0.5;
    if (const start_button* go = g().find<start_button>()) go_mid = go->y + h * 0.5 + go->pressed_offset();
    d.set_color(colour);
    d.set_alpha(alpha);
    d.rect(right, mine - kThick / 2, right + kStroke, mine + kThick / 2);
    d.rect(right, go_mid - kThick / 2, right + kStroke, go_mid + kThick / 2);
    d.rect(right + kStroke - kThick, std::min(mine, go_mid) - kThick / 2, right + kStroke,
           std::max(mine, go_mid) + kThick / 2);
}

void campaign_button::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const GameState& st = game.st;
    const double p = pressed_offset();
    const double level = fade.level;
    const double faint = std::min(0.25, level);
    const bool dark = st.bar_type == 1;
    const Color white{255, 255, 255}, black{0, 0, 0};
    const Color faint_colour = dark ? black : white;
    // Paid and on its way to the map, it keeps the look it had.
    const bool bright = affordable() || active == 2;
    const bool bought = st.campaign_available == 1;

    draw_button_frame(game, x, y, w, h, p, bright ? level : faint, bright ? white : faint_colour);
    if (bought) {
        white_centred(game, Font::usual_font, level);
        d.text(x + w * 0.5, y + h * 0.5 + p + 4, "STORY");
    } else {
        // The price with a gem after it, the pair centred on the button.
        const std::string price = "STORY - " + whole(kPrice);
        d.set_font(Font::small_font);
        d.set_halign(HAlign::left);
        d.set_valign(VAlign::middle);
        const double tw = d.text_width(price);
        const double iw = sheet_w(assets::chalice_sprite), ih = sheet_h(assets::chalice_sprite);
        const double gap = 8;
        const double left = x + (w - tw - gap - iw) * 0.5;
        const double mid = y + h * 0.5 + p;
        const double alpha = bright ? level : faint;
        d.set_color(bright ? white : faint_colour);
        d.set_alpha(alpha);
        d.text(left, mid + 4, price);
        const bool icon_shown = bright || static_cast<long>(blinking) % 2 == 0;
        if (icon_shown)
            d.sprite(assets::chalice_sprite, bright || !dark ? 5 : 8, left + tw + gap, mid - ih * 0.5, 1, 1, 0,
                     std::min(1.0, alpha));
    }
    // The bracket to GO reads bright as soon as the player has 30 gems.
    const bool bracket_bright = bought || st.hard_currency > 29;
    draw_bracket(bracket_bright ? std::min(1.0, level) : faint, bracket_bright ? white : faint_colour);
    d.set_alpha(1);
}

} // namespace vel
