#include "core/dialog_box.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"

namespace vel {

namespace {

constexpr Font kTextFont = Font::mission_font;   // the reading face, as the help's
constexpr double kMargin = 20;                   // from the canvas's edges to the panel
constexpr double kPad = 40;                      // inside the panel, round the text and the buttons
constexpr double kGap = 20;                      // between the two buttons
constexpr double kMaxPanelW = 600;
constexpr double kBackdrop = 0.6;                // how dark the screen beneath grows

} // namespace

dialog_box* dialog_on_screen(const Game& g) { return g.find<dialog_box>(); }

dialog_box::Layout dialog_box::layout() const {
    Game& game = g();
    const double vw = game.st.view_width;
    if (laid_out_ && laid_for_.w == vw && laid_for_.text == text && laid_for_.question == question) return layout_;
    Layout l{};
    l.w = std::max(0.0, std::min(kMaxPanelW, vw - 2 * kMargin));
    const double room_w = std::max(1.0, l.w - 2 * kPad);
    l.button_h = sheet_h(assets::button_sprite);
    const double full_w = sheet_w(assets::button_sprite);
    l.button_w = question == 1 ? std::min(full_w, (room_w - kGap) / 2) : std::min(full_w, room_w);
    // The text at its own size where it fits. Where its lines are taller than the canvas, or a
    // line without spaces is wider than the panel, it is drawn smaller as a whole, its lines
    // then wrapping as wide as the smaller letters allow.
    TextMetrics& m = game.metrics();
    const double room_h = 1280 - 2 * kMargin - 3 * kPad - l.button_h;
    double k = 1, text_h = 0;
    for (int step = 0; step < 60; ++step, k *= 0.97) {
        l.wrap = room_w / k;
        text_h = m.text_height(kTextFont, text, -1, l.wrap);
        if (text_h * k <= room_h && m.text_width(kTextFont, text, l.wrap) <= l.wrap) break;
    }
    l.text_scale = k;
    const double shown_h = text_h * k;
    l.h = kPad + shown_h + kPad + l.button_h + kPad;
    l.x = (vw - l.w) / 2;
    l.y = (1280 - l.h) / 2;
    l.text_y = l.y + kPad + shown_h / 2;
    l.button_y = l.y + l.h - kPad - l.button_h;
    const double centre = vw / 2;
    if (question == 1) {
        l.button_x[0] = centre - kGap / 2 - l.button_w;
        l.button_x[1] = centre + kGap / 2;
    } else {
        l.button_x[0] = l.button_x[1] = centre - l.button_w / 2;
    }
    laid_out_ = true;
    laid_for_ = {vw, text, question};
    layout_ = l;
    return l;
}

bool dialog_box::come_up() {
    if (waiting != 1) return true;
    Game& game = g();
    if (dialog_on_screen(game) != this || leaving_screen(game)) return false;
    if (on_shown_ && !on_shown_()) {
        destroy();
        return false;
    }
    waiting = 0;
    game.services().dialog_shown(text, question == 1);
    if (question == 1) {
        game.create<dialog_button>(0, 0, 0, "NO")->place();
        game.create<dialog_button>(0, 0, 1, "YES")->place();
    } else {
        game.create<dialog_button>(0, 0, 0, "OK")->place();
    }
    // The room it stands in, for the dump and for scripts.
    const Layout l = layout();
    x = l.x;
    y = l.y;
    w = l.w;
    h = l.h;
    return true;
}

void dialog_box::on_update() {
    if (!come_up()) return;
    const Layout l = layout();
    x = l.x;
    y = l.y;
    w = l.w;
    h = l.h;
    fade.frame(*this);
    if (dead() || answered()) return;
    // A script's answer, for a question only: a message is closed as a player closes it.
    bool yes = false;
    if (question == 1 && g().services().poll_answer(yes)) answer(yes ? 1 : 0);
}

void dialog_box::answer(int which) {
    if (waiting == 1 || answered()) return;
    Game& game = g();
    for (auto* b : game.all<dialog_button>()) {
        b->active = 3;
        b->fade.fade_out();
    }
    fade.fade_out();
    game.answer_dialog(handle, which == 1);
}

void dialog_box::on_back_key() {
    // The back key stands for a press and a release on the first button, so it needs that
    // button ready to take one, as a finger does.
    if (waiting == 1 || answered()) return;
    for (auto* b : g().all<dialog_button>()) {
        if (b->which != 0) continue;
        if (b->active != 0 || !b->shown_for_release() || b->blocked()) return;
        b->active = 1;
        b->on_release();
        return;
    }
}

void dialog_box::on_destroy() {
    for (auto* b : g().all<dialog_button>()) b->destroy();
}

void dialog_box::on_draw() {
    if (waiting == 1) return;
    Game& game = g();
    Draw& d = game.draw;
    const double a = std::min(1.0, fade.level);
    const Layout l = layout();
    // The screen beneath, dimmed.
    d.set_color({0, 0, 0});
    d.set_alpha(kBackdrop * a);
    d.rect(0, 0, game.st.view_width, 1280);
    // The panel: a white frame round the scheme's colour, as a button's face.
    d.set_color({255, 255, 255});
    d.set_alpha(a);
    d.rect(l.x, l.y, l.x + l.w, l.y + l.h);
    do_colors(game);
    d.rect(l.x + 5, l.y + 5, l.x + l.w - 5, l.y + l.h - 5);
    white_centred(game, kTextFont, a);
    // Its lines as far apart as the font sets them, scaled with the letters.
    d.text_ext_transformed(game.st.view_width / 2, l.text_y, text, -1, l.wrap, l.text_scale, l.text_scale, 0);
    d.set_alpha(1);
}

void dialog_button::place() {
    const dialog_box* box = dialog_on_screen(g());
    if (!box) return;
    const dialog_box::Layout l = box->layout();
    w = l.button_w;
    h = l.button_h;
    x = l.button_x[which == 1 ? 1 : 0];
    y = l.button_y;
}

void dialog_button::on_update() {
    place();
    fade.frame(*this);
}

void dialog_button::on_draw() {
    draw_button_face(g(), x, y, w, h, pressed_offset(), std::min(1.0, fade.level), caption);
}

void dialog_button::action() {
    Game& game = g();
    game.play("button_click");
    if (dialog_box* box = dialog_on_screen(game)) box->answer(which == 1 ? 1 : 0);
}

namespace {
int open_dialog(Game& g, const std::string& text, bool question, std::function<bool()> on_shown) {
    auto* box = g.create<dialog_box>(0, 0, text, question, std::move(on_shown));
    const int handle = g.new_dialog_handle();
    box->handle = handle;
    box->come_up();   // at once, unless another dialog is up or the screen is being left
    return handle;
}
} // namespace

int show_message(Game& g, const std::string& text) { return open_dialog(g, text, false, {}); }

int ask_question(Game& g, const std::string& question, std::function<bool()> on_shown) {
    return open_dialog(g, question, true, std::move(on_shown));
}

} // namespace vel
