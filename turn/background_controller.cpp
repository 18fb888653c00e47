/*
 * Picks the colour before covering, since cover_canvas is handed no colour.
 */
#include "turn/background_controller.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"

namespace vel {

void background_controller::on_draw() {
    do_colors(g());
    cover_canvas(g(), 1);
}

} // namespace vel
