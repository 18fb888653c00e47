#pragma once
// The leftmost button of the title screen's top row: the help button for a new player, the
// extras button once the help has been closed. It holds the title screen's back key.
#include "core/buttons.hpp"
#include "core/covers.hpp"

namespace vel {

// The back key has asked the game to quit: the title screen is on its way off, and no button
// takes a press in the frames before the quit (GO would start a run that the quit then ends).
struct title_quitter : ScreenExit {
    const char* kind() const override { return "title_quitter"; }
};

class first_slot_button : public top_row_button_parent {
public:
    first_slot_button() { slot = 0; }
    // The phone's back button on the title screen: a click, and the game quits 7 frames later.
    void on_back_key() override;
    void on_timer(int n) override;
    void fields(FieldVisitor& v) override {
        top_row_button_parent::fields(v);
        v.field("quitting", quitting);
    }
    double quitting = 0;   // 1 once the back key has asked the game to quit
};

} // namespace vel
