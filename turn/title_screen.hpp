#pragma once
namespace vel {
class Game;
// The title screen's elements, in the order that matters for mission mode (the campaign
// button, made last, clears the title elements made before it).
void create_title_elements(Game& g);
// GO was pressed: the top row and STORY take no more presses while GO fades.
void title_screen_going(Game& g);
// GO or STORY has gone: the title line and the top row fade out, and the score display comes.
void title_screen_gives_way(Game& g);
}
