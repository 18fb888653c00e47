/*
 * Sets active to 3 on the micro buttons when created, raises a cover and, when the rise ends, goes
 * to Results_Room.
 */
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
    cover_canvas(g(), fade.level);
}

} // namespace vel
