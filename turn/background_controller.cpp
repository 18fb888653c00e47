#include "turn/background_controller.hpp"

#include "core/covers.hpp"
#include "core/palette.hpp"

namespace vel {

void background_controller::on_draw() {
    do_colors(g());
    g().draw.set_alpha(1);
    fill_canvas(g());
}

} // namespace vel
