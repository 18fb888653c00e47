#pragma once
#include <string>

namespace vel {
class Game;

// What the score painter fixes for the mission briefing when it is created.
struct BriefingValues {
    double target_score = 0;
    double nowlives = 7;
    double maxlives = 7;
    double spritegap = 55;
    double animation_var = 0;    // the painter's fade level
    double animation_var1 = 0;   // the pulse of the life just spent
};

// The goal line of the selected mission ("SCORE 5 POINTS!") in the singular for N <= 1.
std::string briefing_text(const std::string& type, double n);
// The goal line on the text line with the row of lives above it; the life just spent pulses.
void draw_briefing(Game& g, const BriefingValues& b);

} // namespace vel
