#pragma once
#include "core/buttons.hpp"

namespace vel {

// Shares the result; after a lost mission it is the way back to the campaign map instead.
class share_button : public icon_button {
public:
    share_button() : icon_button(1, 2) {}
    const char* kind() const override { return "share_button"; }
    int icon_frame() const override;
    void action() override;
};

} // namespace vel
