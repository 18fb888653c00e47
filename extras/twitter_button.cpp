/*
 * Plays the click, then creates the help overlay above the screen.
 */
#include "extras/twitter_button.hpp"

#include "extras/realhelp_cutscene.hpp"

namespace vel {

void twitter_button::action() {
    g().play("button_click");
    g().create<realhelp_cutscene>(0, 0);
}

} // namespace vel
