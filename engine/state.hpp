#pragma once
// The game's globals: one plain struct owned by the running game, so that tests can
// run many games side by side. Names are the game's own.
#include <string>
#include "engine/fields.hpp"

namespace vel {

constexpr int kMissionCount = 78;
constexpr int kSchemeSlots = 14;   // ids 1..13, no scheme 6; index 0 unused
constexpr double kMaxGems = 999999999;

struct GameState {
    // Canvas and layout
    double view_width = 720;
    double bar_max_width = 700;
    double button_increment = 20;

    // Turn and progress bar
    double bar_width = 580;
    double bar_start = 70;
    double percentage = 0;
    double guess_percentage = 50;
    double percentage_block = 1;
    double situation = 0;
    double first_turn = 1;

    // Scoring and energy
    double current_score = 0;
    double gap_initial = 30;
    double gap = 30;
    double gap_repulso = 30;
    double specials = 0;
    double max_specials = 0;
    double best_score = 0;
    double best_score_is = 0;

    // Currency
    double hard_currency = 0;

    // Campaign and mission selection
    double mission_toggled = 0;
    double current_mission = 0;
    double selected_mission = 0;
    double campaign_available = 0;
    double current_lives = 7;
    double saved_date = 0;
    double mission_allowance = 0;
    double mission_length = 330;
    double map_height = 100;
    double text_gap = 165;
    double min_mission = 0;
    double max_mission = 0;

    // Mission table, built at every start
    std::string mission_name[kMissionCount];
    std::string mission_index[kMissionCount];
    std::string mission_type[kMissionCount];
    double mission_target[kMissionCount] = {};
    double mission_power[kMissionCount] = {};
    double mission_boss[kMissionCount] = {};
    double mission_bdecreased[kMissionCount] = {};

    // Palette
    double pallete = 0;
    double color_scheme[kSchemeSlots] = {};
    double color_number = 1;

    // Settings
    double bar_type = 0;
    double sound_playing = 2;

    // Tutorial flags
    double tutorial = 1;
    double tutorial50 = 1;
    double tutorialhelp = 1;

    // The state of colour scheme `id` in color_scheme, or nullptr for a number that names no
    // scheme (0, 6, 14, a fraction): the one way a kind looks a scheme up by a number it holds.
    double* scheme(double id);

    void visit(FieldVisitor& v);
};

// A stored `hard_currency` as the game uses it: a whole number from 0 to 999,999,999, read as
// lives are (a hand-edited 96.9 is 96, -20 is 0, 1e20 is 999,999,999).
double whole_gems(double stored);

// A stored or computed entry number made safe to index the mission arrays with: fractions
// drop, anything below 0 (or NaN) gives 0, anything above the last entry gives the last entry.
int clamp_mission(double n);

// An amount of entry `n` (its target, what is left of it) as its counters show it: in hits for
// a boss entry, whose health falls by `mission_bdecreased` a hit; as it is for any other entry,
// and for a boss entry without a hit size.
double in_steps(const GameState& st, int n, double amount);

} // namespace vel
