#pragma once
#include <string>
#include "campaign/table/lives.hpp"
#include "core/buttons.hpp"

namespace vel {

// The campaign map's button: TELL on a story, PLAY on a mission or a boss while lives are
// left, and with none left the refill, with the wait and the price ("3:59 OR 97"). A refill
// the player cannot pay for blinks and then opens the wait for lives.
class mission_button : public ButtonBase {
public:
    const char* kind() const override { return "mission_button"; }
    int focus_rank() const override { return 1; }   // the screen's first focus
    // Not on a locked entry, where it is not drawn.
    bool focusable() const override { return ButtonBase::focusable() && g().st.mission_allowance == 1; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void action() override;
    bool shown_for_press() const override;
    bool shown_for_release() const override;
    bool resets_on_release_anywhere() const override { return true; }
    void fields(FieldVisitor& v) override;

    std::string current_caption() const;

    double blinking = 0;   // 1 to 8 while a refused refill blinks
    LivesClock clock;      // the last reading of the lives clock

private:
    void place();
    void read_clock();
    void refill();
};

} // namespace vel
