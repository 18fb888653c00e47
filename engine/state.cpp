/*
 * Turns the loose doubles of GameState into values the game can use, and hands each of its fields
 * to a visitor under a name. Because the state keeps counts, ids and flags as double, a NaN, a
 * fraction or a huge number can turn up anywhere, so the helpers here test before they cast or
 * index. in_steps does not check its entry number: pass it one that clamp_mission has already
 * bounded.
 */
#include "engine/state.hpp"

#include <algorithm>
#include <cmath>

namespace vel {

namespace {
// An entry of the mission table.
constexpr NumberRange kMissionEntry = field_range::whole(0, kMissionCount - 1);
}

// NaN needs its own test, since std::clamp would hand it back unchanged.
double whole_gems(double stored) {
    if (std::isnan(stored)) return 0;
    return std::clamp(std::floor(stored), 0.0, kMaxGems);
}

// The range test is negated so that NaN fails it too, and it runs before the cast. 13.5 is in
// range but is not its own floor, so it gives nullptr. The pointer is into this GameState and
// lives no longer than it.
double* GameState::scheme(double id) {
    if (!(id >= 1 && id < kSchemeSlots) || id != std::floor(id) || id == 6) return nullptr;
    return &color_scheme[static_cast<int>(id)];
}

// Both ends are settled before the cast, as casting a double that int cannot hold is undefined.
// 76.9 gives 76, 77.5 gives 77.
int clamp_mission(double n) {
    if (!(n > 0)) return 0;  // NaN too
    if (n >= kMissionCount - 1) return kMissionCount - 1;
    return static_cast<int>(n);
}

// The quotient is not rounded: 10 left at 4 a hit gives 2.5.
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
    v.field("situation", situation, field_range::whole(0, 4));
    v.field("first_turn", first_turn);
    v.field("current_score", current_score);
    v.field("gap_initial", gap_initial);
    v.field("gap", gap);
    v.field("gap_repulso", gap_repulso);
    v.field("specials", specials, field_range::count);
    v.field("max_specials", max_specials, field_range::count);
    v.field("best_score", best_score, field_range::count);
    v.field("best_score_is", best_score_is);
    v.field("hard_currency", hard_currency, field_range::whole(0, kMaxGems));
    v.field("mission_toggled", mission_toggled);
    v.field("current_mission", current_mission, kMissionEntry);
    v.field("selected_mission", selected_mission, kMissionEntry);
    v.field("campaign_available", campaign_available);
    v.field("current_lives", current_lives, field_range::whole(0, 7));
    v.field("saved_date", saved_date);
    v.field("mission_allowance", mission_allowance);
    v.field("mission_length", mission_length);
    v.field("map_height", map_height);
    v.field("text_gap", text_gap);
    v.field("min_mission", min_mission, kMissionEntry);
    v.field("max_mission", max_mission, kMissionEntry);
    v.array("mission_name", mission_name, kMissionCount);
    v.array("mission_index", mission_index, kMissionCount);
    v.array("mission_type", mission_type, kMissionCount);
    v.array("mission_target", mission_target, kMissionCount);
    v.array("mission_power", mission_power, kMissionCount);
    v.array("mission_boss", mission_boss, kMissionCount);
    v.array("mission_bdecreased", mission_bdecreased, kMissionCount);
    v.field("pallete", pallete, field_range::whole(0, kSchemeSlots - 1));
    // Slots 0 and 6 are the ones scheme() turns away.
    v.array("color_scheme", color_scheme, kSchemeSlots, {0, 6}, field_range::whole(0, 2));
    v.field("color_number", color_number);
    v.field("bar_type", bar_type);
    v.field("sound_playing", sound_playing, field_range::whole(0, 2));
    v.field("tutorial", tutorial);
    v.field("tutorial50", tutorial50);
    v.field("tutorialhelp", tutorialhelp);
}

} // namespace vel
