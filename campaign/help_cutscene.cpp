#include "campaign/help_cutscene.hpp"

#include <algorithm>
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"

namespace vel {

void help_cutscene::fields(FieldVisitor& v) {
    fade.fields(v);
    clock.fields(v);
}

void help_cutscene::on_create() {
    // It reads the clock itself, so the lives may come back as it opens: then there is
    // nothing to wait for, and it closes at once, before it is ever drawn.
    compare_time_data(g(), clock);
    if (g().st.current_lives > 0) destroy();
}

std::string help_cutscene::text() const {
    // With a `gem_span` of 50 and 20 gems held this gives 30; with 60 held it stays at 0, not -10.
    const double gems = std::max(0.0, clock.gem_span - g().st.hard_currency);
    return "WAIT  " + whole(clock.hour_span) + " H " + whole(clock.minute_span) + " MIN#OR EARN " + whole(gems) +
           " GEMS#IN CLASSIC MODE!";
}

void help_cutscene::close() {
    // Input during either fade is dropped, so a second tap neither clicks again nor restarts the
    // fade.
    if (fade.mode != Fade::kRest || !fade.shown()) return;
    g().play("button_click");
    fade.fade_out();
}

void help_cutscene::on_draw() {
    Game& game = g();
    const double level = std::clamp(fade.level, 0.0, 1.0);
    do_colors(game);
    cover_canvas(game, level);
    white_centred(game, Font::title_font, level);
    game.draw.text_ext(game.st.view_width / 2, 540, text(), 90, 700);
    game.draw.set_alpha(1);
}

} // namespace vel
