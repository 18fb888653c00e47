/*
 * Draws the title line, or the count of missing gems while the campaign button blinks, and starts
 * the briefing by creating score_painter when it is destroyed.
 */
#include "turn/titles_painter.hpp"

#include "core/campaign_parents.hpp"
#include "core/text.hpp"
#include "turn/score_painter.hpp"

namespace vel {

void titles_painter::on_draw() {
    Game& game = g();
    white_centred(game, Font::usual_font, fade.level);
    const campaign_button_parent* campaign = game.find<campaign_button_parent>();
    if (campaign && campaign->blinking > 0) {
        // The gems still missing for the campaign, as one line centred on the canvas.
        Draw& d = game.draw;
        // With 63 gems the line reads "37 GEMS LEFT". If the parts measure 40 and 200 on a
        // 640-wide view, they start at 200 and 240, so the whole line is centred.
        const std::string number = whole(100 - game.st.hard_currency);
        const std::string rest = " GEMS LEFT";
        const double n = d.text_width(number), t = d.text_width(rest);
        const double x = (game.st.view_width - n - t) * 0.5;
        d.set_halign(HAlign::left);
        d.text(x, kTextLineY, number);
        d.text(x + n, kTextLineY, rest);
    } else {
        game.draw.text(game.st.view_width * 0.5, kTextLineY, "VELMORA");
    }
    game.draw.set_alpha(1);
}

void titles_painter::on_destroy() { g().create<score_painter>(0, 0); }

} // namespace vel
