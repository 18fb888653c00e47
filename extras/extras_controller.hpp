#pragma once
// The extras screen: the title, the credits, the player's three records and the version,
// with the icon buttons for the links, the help, the game service and the feedback mail.
// The back key and the corner icon lead back to the title screen.
#include <string>
#include "core/fade.hpp"
#include "core/instant_restart_button.hpp"
#include "core/layout.hpp"

namespace vel {

// The campaign record: the share of the campaign's entries passed, which never reaches 100.
int campaign_completed_percent(double current_mission);

class extras_controller : public OneKeyScreen {
public:
    const char* kind() const override { return "extras_controller"; }
    int depth() const override { return kDepthBackground; }
    void on_create() override;
    void on_update() override { fade.frame(*this); }
    void on_draw() override;
    void on_room_end() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    // The credits as the screen shows them, one text with its line breaks.
    std::string credits() const;

    Fade fade{{1, 0.1, 0.1, true}};
};

} // namespace vel
