#include "turn/restarter.hpp"

#include <algorithm>
#include "core/buttons.hpp"
#include "core/covers.hpp"
#include "core/palette.hpp"

namespace vel {

void restarter::on_create() {
    for (auto* b : g().all<parent_micro_button>()) b->active = 3;
}

void restarter::on_update() {
    if (fade.rise() || fade.level > 3) g().goto_room(RoomId::Results_Room);
}

void restarter::on_draw() {
    do_colors(g());
    g().draw.set_alpha(std::clamp(fade.level, 0.0, 1.0));
    fill_canvas(g());
    g().draw.set_alpha(1);
}

} // namespace vel
