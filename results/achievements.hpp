#pragma once
namespace vel {
class Game;
// Posting records to the game service. Every call does nothing while it is unavailable.
void report_specials_achievements(Game& g);   // after a new most-specials is saved
void report_boss_achievement(Game& g);        // when a boss fight is won
void catch_up_achievements(Game& g);          // every start of the play screen
void post_leaderboards(Game& g);              // when the results screen opens
}
