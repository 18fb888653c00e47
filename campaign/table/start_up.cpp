#include "campaign/table/start_up.hpp"

#include "campaign/table/missions.hpp"
#include "core/scaling.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

void start_up(Game& g) {
    GameState& st = g.st;
    do_scaling(g);
    // Every launch begins in classic mode, whatever was stored.
    g.save().write("score_section", "mission_toggled", 0);
    {
        auto s = g.save().open();
        st.current_mission = s.read("score_section", "current_mission", 0);
        st.saved_date = s.read("score_section", "saved_date", g.now());
        s.close();
    }
    // A stored progress outside the table (a hand-edited or damaged file) is brought into
    // it, so that no later look-up can index past the 78 entries.
    st.current_mission = clamp_mission(st.current_mission);
    st.selected_mission = st.current_mission;
    st.mission_toggled = 0;
    st.mission_allowance = 0;
    prepare_missions(st);
    if (st.current_mission == 77) {
        st.selected_mission = 76;
    } else {
        const int sel = clamp_mission(st.selected_mission);
        if (st.mission_type[sel] == "cutscene" && st.current_mission != 0 &&
            st.selected_mission == st.current_mission) {
            // A story entry between chapters is never the selection after a start; the file
            // keeps the old progress until progress is saved again.
            st.selected_mission += 1;
            st.current_mission += 1;
        }
    }
    g.goto_room(RoomId::Main_Room);
}

} // namespace vel
