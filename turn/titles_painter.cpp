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
        // The gems still missing for the campaign, one line centred on the canvas and drawn as
        // one text, so that it reads (and is found) as the sentence it is.
        game.draw.text(game.st.view_width * 0.5, kTextLineY,
                       whole(100 - game.st.hard_currency) + " GEMS LEFT");
    } else {
        game.draw.text(game.st.view_width * 0.5, kTextLineY, "VELMORA");
    }
    game.draw.set_alpha(1);
}

void titles_painter::on_destroy() { g().create<score_painter>(0, 0); }

} // namespace vel
