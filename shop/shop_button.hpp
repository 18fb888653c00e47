#pragma once
// The title screen's way to the shop, the last of the top row. It rests dim, or pulses while a
// locked scheme is affordable; which of the two is judged once, when it is made.
#include "core/buttons.hpp"

namespace vel {

// True when some scheme still locked costs no more than the gems held.
bool something_affordable(const GameState& st);

class shop_button : public top_row_button_parent {
public:
    shop_button() { slot = 3; }
    const char* kind() const override { return "shop_button"; }
    void on_create() override;
    void on_update() override;
    int icon_frame() const override;
    bool shown_for_press() const override { return shown_while_calling(); }
    bool shown_for_release() const override { return shown_for_press(); }
    bool help_guarded() const override { return true; }
    void action() override;
    // Bright as it leaves (above 0.7), it goes twice as fast.
    void on_title_left() override;
    void fields(FieldVisitor& v) override {
        top_row_button_parent::fields(v);
        v.field("something_to_buy", something_to_buy);
    }

    double something_to_buy = 0;
};

} // namespace vel
