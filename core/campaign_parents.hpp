#pragma once
// What the lower screens know of the campaign's kinds, which live above them (campaign/):
// the STORY button as the title screen's kinds see it, the campaign map's controller as the
// corner icon sees it, and the full-screen layers of the map. The campaign's kinds derive
// from these, and the lower kinds find them by these types.
#include "core/buttons.hpp"
#include "core/instant_restart_button.hpp"
#include "core/overlay.hpp"

namespace vel {

// The title screen's STORY button. GO reads CLASSIC beside it and gives way while it is held,
// and the title line counts the gems still missing while it blinks after a refused tap.
class campaign_button_parent : public ButtonBase {
public:
    const char* kind() const override { return "campaign_button_parent"; }
    double blinking = 0;   // 1 to 10 while the refused tap blinks; 0 when calm
};

// The campaign map's controller: one back key leaves its screen, and leaving it ends mission
// mode.
class mission_room_parent : public OneKeyScreen {
public:
    const char* kind() const override { return "mission_room_parent"; }
};

// A full-screen layer of the campaign map: a story screen or a boss's intro, the ending, the
// wait for lives. It takes its own taps and back key; while one exists, the corner icon takes
// neither.
class campaign_overlay : public Overlay {
public:
    const char* kind() const override { return "campaign_overlay"; }
};

} // namespace vel
