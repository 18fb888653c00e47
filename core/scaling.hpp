#pragma once
namespace vel {
class Game;
// The canvas rule: sets `view_width`, `bar_max_width` and the mapping of the 1280-high
// canvas onto the display for the current screen.
void do_scaling(Game& g);
}
