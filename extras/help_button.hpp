#pragma once
// The new player's way to the help: the top row's first slot, pulsing between 0.25 and full
// until the player has opened and closed the help once. Unlike the extras button it leaves
// no corner icon behind.
#include "extras/first_slot_button.hpp"

namespace vel {

class help_button : public first_slot_button {
public:
    help_button() { fade.steps = {1, 0.1, 0.05, true}; }
    const char* kind() const override { return "help_button"; }
    void on_update() override;
    bool shown_for_press() const override { return shown_while_calling(); }
    bool shown_for_release() const override { return shown_for_press(); }
    void on_title_left() override;
    void action() override;
    int icon_frame() const override { return g().st.bar_type == 1 ? 26 : 25; }
};

} // namespace vel
