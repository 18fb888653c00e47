#pragma once
// The title screen's way to the extras screen: the chalice and the best score, in the top
// row's first slot once the help has been closed. Its removal (GO, or a mission starting)
// gives the play screen its corner icon.
#include "extras/first_slot_button.hpp"

namespace vel {

class extras_button : public first_slot_button {
public:
    const char* kind() const override { return "extras_button"; }
    void action() override;
    void on_destroy() override;
    void on_draw() override;
};

} // namespace vel
