#pragma once
#include "core/covers.hpp"

namespace vel {
class Game;

// GO was pressed: the title screen is on its way to the run while GO fades, and, as with every
// way off, no other button takes a press until the title has given way.
struct title_giving_way : ScreenExit {
    const char* kind() const override { return "title_giving_way"; }
};

// The title screen's elements, in the order that matters for mission mode (the campaign
// button, made last, clears the title elements made before it).
void create_title_elements(Game& g);
// GO was pressed: the title is on its way off until it gives way (title_giving_way).
void title_screen_going(Game& g);
// GO or STORY has gone: the title line and the top row fade out, the score display comes, and
// the buttons of the play screen take presses again.
void title_screen_gives_way(Game& g);
}
