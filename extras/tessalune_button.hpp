#pragma once
#include "core/buttons.hpp"

namespace vel {

// The store page of the maker's other game, Tessalune.
class tessalune_button : public icon_button {
public:
    tessalune_button() : icon_button(2, 2) {}
    const char* kind() const override { return "tessalune_button"; }
    int icon_frame() const override { return 7; }
    void action() override;
};

} // namespace vel
