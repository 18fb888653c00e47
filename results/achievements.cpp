#include "results/achievements.hpp"

#include <cmath>
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
const int kSpecialMilestones[] = {1, 3, 5, 7, 10, 15, 20, 30};
const int kBossEntries[] = {10, 21, 32, 43, 54, 65, 76};
std::string n(int v) { return std::to_string(v); }
}

void report_specials_achievements(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    for (int m : kSpecialMilestones)
        if (g.st.specials == m) s.post_achievement(g.settings.get("ACH_SPECIALS_" + n(m)));
    g.save().write("score_section", "checked_specials", g.st.max_specials);
}

void report_boss_achievement(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    for (int b : kBossEntries)
        if (g.st.current_mission == b) s.post_achievement(g.settings.get("ACH_BOSS_" + n(b)));
    g.save().write("score_section", "checked_missions", g.st.current_mission);
}

void catch_up_achievements(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    // Bosses first: every boss below the progress has been beaten.
    const double checked_missions = g.save().read("score_section", "checked_missions", 1);
    if (g.st.current_mission > checked_missions) {
        for (int b : kBossEntries)
            if (b < g.st.current_mission) s.post_achievement(g.settings.get("ACH_BOSS_" + n(b)));
        g.save().write("score_section", "checked_missions", g.st.current_mission);
    }
    const double checked_specials = g.save().read("score_section", "checked_specials", 1);
    if (g.st.max_specials > checked_specials) {
        for (int m : kSpecialMilestones)
            if (m <= g.st.max_specials) s.post_achievement(g.settings.get("ACH_SPECIALS_" + n(m)));
        g.save().write("score_section", "checked_specials", g.st.max_specials);
    }
}

void post_leaderboards(Game& g) {
    if (g.device != DeviceKind::android || !g.services().service_available()) return;
    if (g.st.mission_toggled != 1) {
        g.services().post_score(g.settings.get("LB_CLASSIC_BEST"), g.st.best_score);
    } else {
        // A story entry's label is a letter: nothing to post for it.
        const std::string& label = g.st.mission_index[clamp_mission(g.st.current_mission)];
        char* end = nullptr;
        const double v = std::strtod(label.c_str(), &end);
        if (!label.empty() && end && *end == '\0') g.services().post_score(g.settings.get("LB_CAMPAIGN"), v);
    }
}

} // namespace vel
