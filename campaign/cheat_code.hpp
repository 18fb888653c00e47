#pragma once
#include "engine/element.hpp"

namespace vel {

class Game;

// The developer's keys on the campaign map: Right moves the progress on by one entry, Left
// back by one, and each saves it; the chain follows at once.
class cheat_code : public Element {
public:
    const char* kind() const override { return "cheat_code"; }
    void on_key_press(Key k) override;
};

void cheatcode_level_plus(Game& g);
void cheatcode_level_minus(Game& g);

} // namespace vel
