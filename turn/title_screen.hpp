#pragma once
namespace vel {
class Game;
// The title screen's elements, in the order that matters for mission mode (the campaign
// button, made last, clears the title elements made before it).
void create_title_elements(Game& g);
}
