#include "core/covers.hpp"

#include "core/fade.hpp"
#include "core/palette.hpp"

namespace vel {

void fill_canvas(Game& g) { g.draw.rect(0, 0, g.st.view_width, 1280); }

void ExitCover::on_update() {
    if (fade.rise() || fade.level > 1) g().goto_room(to_);
}

void ExitCover::on_draw() {
    do_colors(g());
    g().draw.set_alpha(std::min(1.0, fade.level));
    fill_canvas(g());
    g().draw.set_alpha(1);
}

void EntryCover::on_update() {
    if (fade.fall() || fade.level < 0) destroy();
}

void EntryCover::on_draw() {
    do_colors(g());
    g().draw.set_alpha(std::max(0.0, std::min(1.0, fade.level)));
    fill_canvas(g());
    g().draw.set_alpha(1);
}

} // namespace vel
