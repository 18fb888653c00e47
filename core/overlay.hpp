#pragma once
// A full-screen layer over a screen: the help, the campaign map's stories and waits, a
// question of the game's own. Nothing drawn beneath it takes a press, nor the focus of the
// keyboard and the gamepad. One that takes its own press (a tap anywhere closes it) takes the
// focus itself: a key or the gamepad's A is then its press and release anywhere. One with
// buttons of its own leaves the focus to them (`focusable` false), drawn in front of it.
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class Overlay : public Element {
public:
    // Above every element of its screen.
    int depth() const override { return kDepthOverlay; }
    bool focus_layer() const override { return true; }
    bool focusable() const override { return true; }
    int focus_rank() const override { return 1; }
    bool on_focus_press() override {
        on_press_anywhere();
        return true;
    }
    void on_focus_release() override { on_release_anywhere(); }
};

} // namespace vel
