/*
 * Tints the canvas; fill_canvas uses the colour and opacity set just before.
 */
#include "core/shader_control.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"

namespace vel {

void shader_control::on_draw() {
    do_colors(g());
    g().draw.set_alpha(0.2);
    fill_canvas(g());
}

} // namespace vel
