#include "results/obj_controller.hpp"

#include "core/dialog_box.hpp"
#include "engine/game.hpp"

namespace vel {

std::string share_activity_name(int activity, const std::string& sheet_name) {
    switch (activity) {
    case 0: return "Facebook";
    case 1: return "Twitter";
    case 3: return "Messages";
    case 4: return "Mail";
    case 10: return "Flickr";
    case 11: return "Vimeo";
    // Activity 2, for example, lands here: with the sheet name "Notes" the message ends in "with
    // Notes."
    default: return sheet_name;
    }
}

std::string share_completed_text(int activity, const std::string& sheet_name) {
    return "Share completed successfully with " + share_activity_name(activity, sheet_name) + ".";
}

void obj_controller::on_update() {
    bool completed = false;
    int activity = 0;
    std::string name;
    // A finished share is reported once; a cancelled one says nothing, and one that went
    // nowhere says why.
    if (!g().services().poll_share(completed, activity, name)) return;
    if (completed) show_message(g(), share_completed_text(activity, name));
    else if (!name.empty()) show_message(g(), name);
}

void obj_controller::on_room_end() { g().services().forget_share(); }

} // namespace vel
