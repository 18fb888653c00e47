#pragma once
// The campaign's lives and their clock. Starting a mission spends one of seven lives; all
// seven come back together 239 minutes after the first of a full set was spent, or at once
// for 50 to 97 gems.
#include <string>
#include "engine/fields.hpp"

namespace vel {

class Game;

constexpr double kMaxLives = 7;
constexpr double kLivesWaitMinutes = 239;

// A stored `current_lives` as the game uses it: a whole number from 0 to 7 (a hand-edited
// 3.5 is 3, -4 is 0, 12 is 7; anything that is not a number is the default, 7).
double whole_lives(double stored);

// What a reading of the lives clock leaves in the element that reads it.
struct LivesClock {
    double overall_span = kLivesWaitMinutes;   // whole minutes still to wait; 0 or less when over
    double hour_span = 3;                      // of what is left, never below 0
    double minute_span = 59;
    std::string minute_span_string = "59";     // two wide, a leading 0 (3:05)
    double gem_span = 97;                      // the price of seven lives now
    void fields(FieldVisitor& v) {
        v.field("overall_span", overall_span);
        v.field("hour_span", hour_span);
        v.field("minute_span", minute_span);
        v.field("minute_span_string", minute_span_string);
        v.field("gem_span", gem_span);
    }
};
// The clock `minutes` (with fractions) after it started: 3:59 and 97 gems at first, the price
// falling by 2 every 5 minutes to 50 once 122 minutes or less are left. A wait that is over
// reads 0:00 (never a negative remainder) at 50 gems.
LivesClock lives_clock(double minutes);

// The clock starts now: `saved_date` is now, and is saved.
void save_time_data(Game& g);
// Reads the clock into `out`. A wait that is over with fewer than 7 lives brings all 7 back
// and starts the clock again. A device clock set back before the clock's start (which would
// read as a wait of days and a price in the hundreds) starts the clock again at now, so the
// wait never exceeds 239 minutes nor the price 97.
void compare_time_data(Game& g, LivesClock& out);

// Spends the life of a mission's launch: lives fall by one, and the clock starts when they
// leave a full set (7 to 6). Applied only once the save file holds it; false, and nothing
// changed, when it could not be written.
bool spend_life(Game& g);

} // namespace vel
