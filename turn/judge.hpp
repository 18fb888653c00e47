#pragma once
// Judging a stop, apart from the elements that show it: what a miss earns by the rules of
// classic mode and of each mission type. The judgement element applies the result to the
// game state, saves it and plays its sound.
#include <string>
#include <string_view>

namespace vel {

struct Stop {
    double miss = 0;                // |target - stop|, a whole number from 0 to 100
    double tolerance = 0;           // the energy at the start of the turn (`gap_repulso`)
    bool mission = false;
    std::string_view mission_type;  // "score", "survive", "specials", "3pointers", "2pointers"
    double score = 0;               // `current_score` before: the points, or what is left of the target
    bool short_of_target = false;   // the bar stopped below the target
};

struct Judgement {
    // 3 a 3-pointer, 2 a 2-pointer, 1 within energy, 4 game over; 0 for a miss between 1 and 2,
    // which whole percentages never give.
    int situation = 0;
    double points = 0;     // the turn's points shown beside the score: the outcome's number, 0 for a game over
    double score = 0;      // `current_score` after
    double dtarget = 0;    // how much a mission's remaining target fell
    int gems = 0;
    bool special = false;  // counts towards the run's specials (classic mode)
    const char* sound = "";
    std::string wording;   // the wording of a within-energy outcome ("ALMOST!", "MISSED BY 7")
};

Judgement judge_stop(const Stop& s);
// What the judgement reads for an outcome: "3-POINTER!", "2-POINTER!", "GAME OVER", or the
// wording of a within-energy stop.
std::string judgement_text(int situation, const std::string& wording);

} // namespace vel
