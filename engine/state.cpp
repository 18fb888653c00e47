/*
 * Bounds entry numbers, converts amounts to hits and lists the game's globals for visitors. visit
 * pairs each value with a name string, so a member added to GameState reaches a visitor only once
 * it has a line there, and renaming a member leaves its visited name as it was.
 */
#include "engine/state.hpp"

namespace vel {

int clamp_mission(double n) {
    if (!(n > 0)) return 0;  // NaN too
    // Tested before the cast, since converting a double too large for int is undefined; 1e20 gives
    // 77, and 12.9 passes on to become 12.
    if (n >= kMissionCount - 1) return kMissionCount - 1;
    return static_cast<int>(n);
}

// n indexes the arrays unchecked and must be 0 to 77. For a boss entry with a hit size of 10, an
// amount of 25 gives 2.5: nothing is rounded here.
double in_steps(const GameState& st, int n, double amount) {
    const double hit = st.mission_bdecreased[n];
    return st.mission_boss[n] == 1 && hit > 0 ? amount / hit : amount;
}

void GameState::visit(FieldVisitor& v) {
    v.field("view_width", view_width);
    v.field("bar_max_width", bar_max_width);
    v.field("button_increment", button_increment);
    v.field("bar_width", bar_width);
    v.field("bar_start", bar_start);
    v.field("percentage", percentage);
    v.field("guess_percentage", guess_percentage);
    v.field("percentage_block", percentage_block);
    v.field("situation", situation);
    v.field("first_turn", first_turn);
    v.field("current_score", current_score);
    v.field("gap_initial", gap_initial);
    v.field("gap", gap);
    v.field("gap_repulso", gap_repulso);
    v.field("specials", specials);
    v.field("max_specials", max_specials);
    v.field("best_score", best_score);
    v.field("best_score_is", best_score_is);
    v.field("hard_currency", hard_currency);
    v.field("mission_toggled", mission_toggled);
    v.field("current_mission", current_mission);
    v.field("selected_mission", selected_mission);
    v.field("campaign_available", campaign_available);
    v.field("current_lives", current_lives);
    v.field("saved_date", saved_date);
    v.field("mission_allowance", mission_allowance);
    v.field("mission_length", mission_length);
    v.field("map_height", map_height);
    v.field("text_gap", text_gap);
    v.field("min_mission", min_mission);
    v.field("max_mission", max_mission);
    v.array("mission_name", mission_name, kMissionCount);
    v.array("mission_index", mission_index, kMissionCount);
    v.array("mission_type", mission_type, kMissionCount);
    v.array("mission_target", mission_target, kMissionCount);
    v.array("mission_power", mission_power, kMissionCount);
    v.array("mission_boss", mission_boss, kMissionCount);
    v.array("mission_bdecreased", mission_bdecreased, kMissionCount);
    v.field("pallete", pallete);
    // The last argument lists slots 0 and 6, the two that are not scheme ids.
    v.array("color_scheme", color_scheme, kSchemeSlots, {0, 6});
    v.field("color_number", color_number);
    v.field("bar_type", bar_type);
    v.field("sound_playing", sound_playing);
    v.field("tutorial", tutorial);
    v.field("tutorial50", tutorial50);
    v.field("tutorialhelp", tutorialhelp);
}

} // namespace vel
