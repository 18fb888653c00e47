/*
 * Turns mission entries into display strings and leaves the state unchanged. Title and stats clamp
 * the entry number before indexing; the task works from the type and target its caller passes.
 */
#include "campaign/map_texts.hpp"

#include "core/text.hpp"

namespace vel {

std::string map_title(const GameState& st, int n) {
    n = clamp_mission(n);
    // A story's `mission_name` holds the whole text the cutscene tells, so its title has to come
    // from here instead.
    if (st.mission_type[n] == "cutscene") return n == 0 ? "INCEPTION" : "INTERMISSION";
    return st.mission_name[n];
}

std::string map_task(const std::string& type, double target) {
    const std::string N = whole(target);
    const bool plural = target > 1;
    if (type == "survive") return "Survive#" + N + (plural ? " Turns" : " Turn");
    if (type == "score") return "Score#" + N + (plural ? " Points" : " Point");
    if (type == "specials") return "Earn#" + N + (plural ? " Specials" : " Special");
    if (type == "3pointers") return "Get#" + N + (plural ? " 3Pointers" : " 3Pointer");
    if (type == "2pointers") return "Take#" + N + (plural ? " 2Pointers" : " 2Pointer");
    if (type == "cutscene") return "DO YOU SEE#THE STORY?";
    if (type == "boss") return "AIM FOR#THE MONSTER";
    // A type not listed above gets an empty task.
    return "";
}

MapStats map_stats(const GameState& st, int n) {
    n = clamp_mission(n);
    if (st.mission_type[n] == "cutscene") return {"-", "-"};
    return {whole(in_steps(st, n, st.mission_target[n])), whole(st.mission_power[n])};
}

} // namespace vel
