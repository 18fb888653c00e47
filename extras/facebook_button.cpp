/*
 * Plays the click, then opens the link stored under AUTHOR_SOCIAL_PAGE.
 */
#include "extras/facebook_button.hpp"

#include "engine/game.hpp"

namespace vel {

void facebook_button::action() {
    g().play("button_click");
    g().open_link(g().settings.get("AUTHOR_SOCIAL_PAGE"));
}

} // namespace vel
