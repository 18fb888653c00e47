#pragma once
// The campaign map's texts for an entry: its title above the band, its task below it and
// the two stats under the task.
#include <string>
#include "engine/state.hpp"

namespace vel {

// "INCEPTION" for the first story, "INTERMISSION" for the others, otherwise the entry's name.
std::string map_title(const GameState& st, int n);
// The task in two lines ("Score#5 Points"), singular for a target of 1 or less.
std::string map_task(const std::string& type, double target);

struct MapStats {
    std::string target;   // a boss's in hits; "-" for a story
    std::string power;
};
MapStats map_stats(const GameState& st, int n);

} // namespace vel
