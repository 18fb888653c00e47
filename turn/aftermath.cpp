/*
 * Shows how far the guess was from the bar before the judgement appears. Updates grow a stop line
 * and a tolerance line in phase 1; once both are full, timer 1 leads from phase 2 to 3, where the
 * guess icon turns and the number rises. Timer 2 then ends the scene.
 */
#include "turn/aftermath.hpp"

#include <algorithm>
#include "core/layout.hpp"
#include "core/text.hpp"
#include "turn/after_painter.hpp"
#include "turn/controllior.hpp"
#include "turn/percent_painter.hpp"

namespace vel {

void aftermath::on_update() {
    const double tolerance = g().st.gap_repulso;
    if (phase == 1) {
        // The last step is cut to what remains, so from 8 towards 10 the line grows by 2, not 4.
        if (tolerance_line < tolerance) tolerance_line += std::min(4.0, tolerance - tolerance_line);
        if (stop_line < 40) stop_line += std::min(4.0, 40 - stop_line);
        if (tolerance_line >= tolerance && stop_line >= 40) {
            phase = 2;
            set_timer(1, 20);
        }
    } else if (phase == 3) {
        flag_angle = std::min(360.0, flag_angle + 15);
        if (auto* number = g().find<percent_painter>(); number && number->rise < 30) number->rise += 3;
    }
}

void aftermath::on_timer(int n) {
    if (n == 1) {
        phase = 3;
        set_timer(2, 20);
    } else if (n == 2) {
        // While a percent_painter exists it is only faded out here; after_painter is created
        // directly only when there is none.
        if (auto* number = g().find<percent_painter>()) number->fade.fade_out();
        else g().create<after_painter>(0, 0);
    }
}

void aftermath::on_draw() {
    Game& game = g();
    const GameState& st = game.st;
    Draw& d = game.draw;
    const BarTrack track = bar_track(st);
    const double u = track.unit;
    const double B = u * st.percentage, G = u * st.guess_percentage, C = u * tolerance_line;
    const double a = track.left, b = track.right;
    d.set_color({255, 255, 255});
    d.set_alpha(1);
    // Clamped to the track: at 0 percent only the right half, 2 wide, is drawn.
    d.rect(std::max(a + B - 2, a), 672, std::min(a + B + 2, b), 672 + stop_line);
    d.rect(std::max(a + B - C, a), 672, std::min(a + B + C, b), 676);
    if (phase >= 2 || tolerance_line > 40) {
        d.set_font(Font::small_font);
        d.set_valign(VAlign::middle);
        const double y = 720 + d.text_height("H") * 0.5;
        // At 100 the label is right-aligned, ending 7 past the line, instead of spreading half its
        // width beyond the track.
        if (st.percentage >= 100) {
            d.set_halign(HAlign::right);
            d.text(a + B + 7, y, whole(st.percentage));
        } else {
            d.set_halign(HAlign::center);
            d.text(a + B, y, whole(st.percentage));
        }
    }
    if (phase == 3) d.sprite(assets::sprite3, 0, a + G, 633, 1, 1, flag_angle, 1);
}

} // namespace vel
