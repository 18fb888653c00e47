#pragma once
// What the game reports to the game service: fifteen achievements (eight for the specials of
// one classic run, seven for the bosses beaten) and two leaderboards (the best classic score,
// the campaign's furthest mission). Every call does nothing while the service is unavailable.
//
// `checked_specials` and `checked_missions` in the save file say up to where the achievements
// have been reported; each is written only while the service is still available after the
// posts, so that a post the service could not keep is caught up at a later start.
#include <string>
#include "platform/platform.hpp"

namespace vel {

class Game;

// After a new most-specials of a classic run has been saved: the milestone it reached.
void do_achievements(Game& g);
// Once, when a boss fight is won (call it after the fight's own saves): the boss's
// achievement when it was the furthest open entry, and `checked_missions`.
void do_achievements_missions(Game& g);
// Every start of the play screen, in this order: every boss beaten and every specials
// milestone reached since the last report that the service took.
void do_achievements_missions_check(Game& g);
void do_achievements_check(Game& g);
// When the results screen opens: the best classic score, or the campaign's progress.
void do_leaderboards(Game& g);

// The game service's lists, from the results and extras screens' icon buttons: signs in
// first on a phone with a network, then posts the best score and shows the leaderboards, or
// shows the achievements.
void open_leaderboards(Game& g);
void open_achievements(Game& g);

// Whether the device has a game service for leaderboards and lists: a phone's own, or the
// local one of a desktop. Sign-in is a phone's alone.
bool has_service_lists(DeviceKind d);
bool signs_in(DeviceKind d);

// The number LB_CAMPAIGN carries for a progress of `current_mission`: that entry's mission
// number, or, when it is a story entry (its label a letter), the boss just beaten before it;
// -1 when there is nothing to post (the first story entry).
double campaign_board_value(const Game& g);

// The two leaderboards and fifteen achievements by their identifiers (the settings' values),
// with their titles, for a game service of our own that shows its lists itself.
RecordCatalogue record_catalogue(const Game& g);

} // namespace vel
