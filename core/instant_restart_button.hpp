#pragma once
// The corner icon that leaves a screen early: the play screen (to the title screen, or to
// the campaign map in mission mode), the campaign map (to the title screen, leaving
// mission mode), the shop and the extras screen. A tap leaves at once; on the play screen
// the phone's back button must be pressed twice within 100 frames.
#include "core/buttons.hpp"

namespace vel {

// The controller of a screen that one back key leaves through the corner icon (the shop, the
// extras screen, the campaign map); on the play screen the key must come twice.
class OneKeyScreen : public Element {};

// A button that is its screen's own way off by the back key (the shop's BACK): where one
// stands, the corner icon leaves the key to it, and the key leaves as that button does.
class BackKeyOwner {
public:
    virtual ~BackKeyOwner() = default;
};

class instant_restart_button : public corner_icon_parent {
public:
    const char* kind() const override { return "instant_restart_button"; }
    void on_create() override;
    void on_press() override;
    void on_release() override;
    void on_back_key() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        corner_icon_parent::fields(v);
        v.field("really", really);
        v.field("hidden", hidden);
    }
    // The tap's action: leaves the screen when the icon is held; always clicks.
    void leave();

    double really = 0;   // back-key confirmation: 0 not armed, 1 armed, 2 leaving
    double hidden = 0;   // 1 once the back key leaves: the icon is gone while the screen fades
};

} // namespace vel
