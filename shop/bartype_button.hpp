#pragma once
// The bar style switch on the title screen's top row: flips `bar_type` between the railed bar
// (0) and the flat one (1) and saves it. Never brighter than 0.25.
#include "core/buttons.hpp"

namespace vel {

class bartype_button : public top_row_button_parent {
public:
    bartype_button() { slot = 1; }
    const char* kind() const override { return "bartype_button"; }
    // Shows the style in use: the railed bar in style 0, the flat one (dark) in style 1.
    int icon_frame() const override { return g().st.bar_type == 1 ? 13 : 10; }
    bool help_guarded() const override { return true; }
    void on_release() override;
};

} // namespace vel
