#include "turn/judge.hpp"

#include <algorithm>
#include "core/text.hpp"

namespace vel {

namespace {
// The specials. Each counts one step of a mission of its own type and of a "specials" mission.
struct Special { double miss; int situation; int gems; std::string_view type; const char* sound; };
constexpr Special kSpecials[] = {
    {0, 3, 3, "3pointers", "bulls_eye"},
    {1, 2, 2, "2pointers", "two_pointer_sound"},
};
} // namespace

Judgement judge_stop(const Stop& s) {
    Judgement j;
    j.score = s.score;
    // A miss of 0 is always a 3-pointer; any other miss beyond the energy ends the run.
    if (s.miss != 0 && s.miss > s.tolerance) {
        j.situation = 4;
        j.sound = "game_over";
        return j;
    }
    j.sound = s.short_of_target ? "success" : "success_minor";
    for (const Special& sp : kSpecials) {
        if (s.miss != sp.miss) continue;
        j.situation = sp.situation;
        j.gems = sp.gems;
        j.special = !s.mission;
        j.sound = sp.sound;
        if (s.mission && (s.mission_type == sp.type || s.mission_type == "specials")) {
            j.dtarget = 1;
            j.score -= 1;
        }
    }
    if (s.miss >= 2) {
        j.situation = 1;
        j.wording = s.miss == 2 ? "ALMOST!" : s.miss == 3 ? "QUITE CLOSE!" : "MISSED BY " + whole(s.miss);
    }
    j.points = j.situation;
    if (!s.mission) {
        j.score += j.situation;
    } else if (s.mission_type == "score") {
        j.score = std::max(0.0, j.score - j.situation);
        j.dtarget = j.situation;
    } else if (s.mission_type == "survive") {
        j.score -= 1;
        j.dtarget = 1;
    }
    return j;
}

std::string judgement_text(int situation, const std::string& wording) {
    switch (situation) {
    case 1: return wording;
    case 2: return "2-POINTER!";
    case 3: return "3-POINTER!";
    case 4: return "GAME OVER";
    default: return "";
    }
}

} // namespace vel
