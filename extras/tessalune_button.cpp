/*
 * Plays the click, then opens the link stored under TESSALUNE_STORE_PAGE.
 */
#include "extras/tessalune_button.hpp"

#include "engine/game.hpp"

namespace vel {

void tessalune_button::action() {
    g().play("button_click");
    g().open_link(g().settings.get("TESSALUNE_STORE_PAGE"));
}

} // namespace vel
