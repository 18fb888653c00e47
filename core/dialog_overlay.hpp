#pragma once
// The game's dialog as every screen's elements know it: while one is on screen (coming up,
// shown, going, or waiting behind another), nothing beneath it takes a press, a release, a
// key or the focus. Only the buttons that stand on it do (ButtonBase::on_dialog); a kind
// that takes input other than as a button asks dialog_shown() (core/buttons.hpp) first.
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class DialogOverlay : public Element {
public:
    // In front of everything of its screen, the help overlay and the gem bursts included;
    // only a cover that leaves the screen hides it.
    int depth() const override { return kDepthDialog; }
    // It takes no press itself: its buttons do, and a press beside them goes nowhere.
    bool tappable() const override { return false; }
    // Nor the focus of the keyboard and the gamepad, which only its buttons, in front of it, take.
    bool focus_layer() const override { return true; }
};

} // namespace vel
