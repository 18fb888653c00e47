#pragma once
#include "engine/element.hpp"

namespace vel {

class Game;

// The developer's keys on the campaign map: Right moves the progress on by one entry, Left
// back by one, and each saves it; the chain follows at once. Only where settings.ini sets
// DEVELOPER_KEYS=1; the arrows are then theirs, and the d-pad still moves the selection.
class cheat_code : public Element {
public:
    const char* kind() const override { return "cheat_code"; }
    void on_key_press(Key k) override;
    bool claims_key(Key k) const override { return k == Key::left || k == Key::right; }
};

// Whether settings.ini gives the developer's keys.
bool developer_keys(const Game& g);

void cheatcode_level_plus(Game& g);
void cheatcode_level_minus(Game& g);

} // namespace vel
