#pragma once
namespace vel {
class Game;
// The screen table: what each screen builds when it begins (the start-up sequence, and each
// screen's controller). The only place that knows every screen.
void install_rooms(Game& g);
}
