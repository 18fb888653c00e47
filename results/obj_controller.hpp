#pragma once
// The share sheet's watcher on the results screen: one message for a share that was
// completed, naming the chosen activity; nothing for one that was cancelled; what went wrong
// for one that could go nowhere.
#include "engine/element.hpp"

namespace vel {

class obj_controller : public Element {
public:
    const char* kind() const override { return "obj_controller"; }
    void on_update() override;
    // The screen is left: a share still open reports to nobody, here or on a later screen.
    void on_room_end() override;
};

// "Facebook", "Twitter", ... for the share sheet's activity numbers; for any other number the
// sheet's own name text.
std::string share_activity_name(int activity, const std::string& sheet_name);
std::string share_completed_text(int activity, const std::string& sheet_name);

} // namespace vel
