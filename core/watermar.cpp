/*
 * Draws a faint white rule across the canvas with a label just above it, then puts the opacity
 * back to 1.
 */
#include "core/watermar.hpp"

#include "engine/game.hpp"

namespace vel {

void watermar::on_draw() {
    Draw& d = g().draw;
    d.set_color({255, 255, 255});
    d.set_alpha(0.25);
    d.rect(0, 150, g().st.view_width, 152);
    d.set_font(Font::instructions_font);
    d.set_halign(HAlign::left);
    d.set_valign(VAlign::bottom);
    d.text(20, 148, "This Is A Watermarked Version");
    d.set_alpha(1);
}

} // namespace vel
