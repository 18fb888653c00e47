#include "results/achievements.hpp"

#include <cmath>
#include <cstdlib>
#include "core/dialog_box.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {

struct Milestone { int specials; const char* title; };
const Milestone kSpecialMilestones[] = {
    {1, "1 special in one classic run"},     {3, "3 specials in one classic run"},
    {5, "5 specials in one classic run"},    {7, "7 specials in one classic run"},
    {10, "10 specials in one classic run"},  {15, "15 specials in one classic run"},
    {20, "20 specials in one classic run"},  {30, "30 specials in one classic run"},
};
struct Boss { int entry; const char* title; };
const Boss kBosses[] = {
    {10, "LENALPHA defeated"},   {21, "STEELO defeated"},    {32, "KORNATOR defeated"},
    {43, "BRESTAGNATOR defeated"}, {54, "ANDROIDY defeated"}, {65, "CYBERDARK defeated"},
    {76, "GOROMEGA defeated"},
};

std::string specials_id(const Game& g, int m) { return g.settings.get("ACH_SPECIALS_" + std::to_string(m)); }
std::string boss_id(const Game& g, int entry) { return g.settings.get("ACH_BOSS_" + std::to_string(entry)); }

// A mission label that is a whole number ("23"); story entries carry a letter.
bool label_number(const std::string& label, double& out) {
    if (label.empty()) return false;
    char* end = nullptr;
    out = std::strtod(label.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Writes a `checked_*` key once the posts before it were taken: a service that could not
// keep them has gone unavailable, and they are caught up at a later start.
void mark_checked(Game& g, const char* key, double value) {
    if (g.services().service_available()) g.save().write("score_section", key, value);
}

} // namespace

bool has_service_lists(DeviceKind d) {
    switch (d) {
    case DeviceKind::android:
    case DeviceKind::ios:
    case DeviceKind::desktop:
    case DeviceKind::linux_desktop:
        return true;
    }
    return false;
}

bool signs_in(DeviceKind d) { return device_is_mobile(d); }

void do_achievements(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    for (const Milestone& m : kSpecialMilestones)
        if (g.st.specials == m.specials) s.post_achievement(specials_id(g, m.specials));
    mark_checked(g, "checked_specials", g.st.max_specials);
}

void do_achievements_missions(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    for (const Boss& b : kBosses)
        if (g.st.current_mission == b.entry) s.post_achievement(boss_id(g, b.entry));
    mark_checked(g, "checked_missions", g.st.current_mission);
}

void do_achievements_missions_check(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    const double checked = g.save().read("score_section", "checked_missions", 1);
    if (g.st.current_mission <= checked) return;
    // Beating the boss of entry n opens entry n + 1: every boss below the progress is beaten.
    for (const Boss& b : kBosses)
        if (b.entry < g.st.current_mission) s.post_achievement(boss_id(g, b.entry));
    mark_checked(g, "checked_missions", g.st.current_mission);
}

void do_achievements_check(Game& g) {
    Services& s = g.services();
    if (!s.service_available()) return;
    const double checked = g.save().read("score_section", "checked_specials", 1);
    if (g.st.max_specials <= checked) return;
    for (const Milestone& m : kSpecialMilestones)
        if (m.specials <= g.st.max_specials) s.post_achievement(specials_id(g, m.specials));
    mark_checked(g, "checked_specials", g.st.max_specials);
}

double campaign_board_value(const Game& g) {
    const int at = clamp_mission(g.st.current_mission);
    double v;
    if (label_number(g.st.mission_index[at], v)) return v;
    // A story entry: the progress stands just past the boss before it.
    if (at > 0 && label_number(g.st.mission_index[at - 1], v)) return v;
    return -1;
}

void do_leaderboards(Game& g) {
    if (!has_service_lists(g.device) || !g.services().service_available()) return;
    if (g.st.mission_toggled != 1) {
        g.services().post_score(g.settings.get("LB_CLASSIC_BEST"), g.st.best_score);
    } else if (const double v = campaign_board_value(g); v >= 0) {
        g.services().post_score(g.settings.get("LB_CAMPAIGN"), v);
    }
}

namespace {
// The two buttons' common start: the sign-in, on a phone with a network, for a player who is
// signed out. The game signs in nowhere else.
bool lists_ready(Game& g) {
    Services& s = g.services();
    if (signs_in(g.device) && g.network && !s.signed_in()) s.sign_in();
    return has_service_lists(g.device) && s.service_available();
}
} // namespace

void open_leaderboards(Game& g) {
    if (!lists_ready(g)) return;
    g.services().post_score(g.settings.get("LB_CLASSIC_BEST"), g.st.best_score);
    // A service of our own has no screen: its list is shown in the game's dialog.
    const std::string text = g.services().show_leaderboards(record_catalogue(g));
    if (!text.empty()) show_message(g, text);
}

void open_achievements(Game& g) {
    if (!lists_ready(g)) return;
    const std::string text = g.services().show_achievements(record_catalogue(g));
    if (!text.empty()) show_message(g, text);
}

RecordCatalogue record_catalogue(const Game& g) {
    RecordCatalogue c;
    c.leaderboards.push_back({g.settings.get("LB_CLASSIC_BEST"), "Best classic score", ""});
    c.leaderboards.push_back({g.settings.get("LB_CAMPAIGN"), "Campaign", "mission "});
    for (const Milestone& m : kSpecialMilestones) c.achievements.push_back({specials_id(g, m.specials), m.title});
    for (const Boss& b : kBosses) c.achievements.push_back({boss_id(g, b.entry), b.title});
    return c;
}

} // namespace vel
