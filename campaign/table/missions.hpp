#pragma once
// The campaign: 78 entries, seven chapters of eleven (a story entry, nine missions, a
// boss), closed by a last story entry. Built in memory at every start, never saved.
#include "engine/state.hpp"

namespace vel {

// Writes the seven mission arrays of `st` for entries 0..kMissionCount-1. Calling it
// again writes the same values.
void prepare_missions(GameState& st);

// Entries 0, 11, 22, ..., 77 tell the story; 10, 21, ..., 76 are the bosses.
// Both are false outside 0..kMissionCount-1.
constexpr bool is_story_entry(int n) { return n >= 0 && n < kMissionCount && n % 11 == 0; }
constexpr bool is_boss_entry(int n) { return n >= 0 && n < kMissionCount && n % 11 == 10; }

} // namespace vel
