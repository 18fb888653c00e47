#pragma once
// A boss fight: the boss stands above the progress bar and marks a zone of it; STRIKE while
// the fill lies in the zone takes health off, one miss loses the fight. At 0 health the boss
// trembles, rises, bursts, pays its gems on a first win and tumbles off the screen.
//
// Throughout the fight `current_score` is the boss's health, so the score display shows the
// hits still needed and the results screen counts them.
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// What sets the seven bosses apart; health and the health a hit takes come from the mission
// table (`mission_target`, `mission_bdecreased`).
struct BossRow {
    int entry;
    enum class Moves { stands, first_right, first_at_random } moves;
    bool hides;
    double zone;   // a fixed zone width in per cent; 0: the zone is as wide as the health
};
// The row of a boss entry (10, 21, ..., 76); nullptr for any other entry.
const BossRow* boss_row(int entry);
// The gems a first win pays: 5 for entry 10 up to 17 for entry 76.
int boss_reward(int entry);

class boss : public Element {
public:
    const char* kind() const override { return "boss"; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_room_end() override;
    void fields(FieldVisitor& v) override;

    // A strike of the STRIKE button with the bar at p per cent: true for a hit. The boss takes
    // the hit (or laughs at the miss) here; the button does the rest.
    bool take_strike(double p);
    // The width of the zone in per cent now.
    double zone_width() const { return boss_stability > 0 ? boss_stability : boss_lives; }
    bool beaten() const { return boss_lives <= 0; }
    // Where the boss is drawn (also where its gems leave from).
    double drawn_x() const { return boss_place_x + xtrembling; }
    double drawn_y() const { return boss_place_y + ytrembling - rising; }
    // The top of the rise: the tumble starts when `rising` reaches it.
    double rise_top() const { return 90 + entry; }

    int entry = 10;        // the boss entry being fought
    int number = 0;        // k: 0 for entry 10 up to 6 for entry 76

    double boss_lives = 0, boss_increment = 0, boss_stability = 0;
    double boss_direction = 0, boss_invisibility_mode = 0, boss_invisibility = 0;
    double boss_place = 0, boss_place_x = 0, boss_place_y = 485, boss_lives_length = 0;
    double image_index_boss = 0;
    double blinking = 0, laughing = 0, xtrembling = 0, ytrembling = 0;
    double rising = 0, slide_now = 0, destruction_angle = 0;
    double victory_check = 0, lost = 0;
    // In by 0.05; out by 0.02, or 0.01 once beaten (stepped by the boss itself).
    Fade fade{{1, 0.05, 0.02, true}, 0, Fade::kIn};

private:
    void place_on_bar();
    void come_back();
    void move();
    void frame_animation(int next_timer, double step);
};

// The boss's sounds: one of the two hits at random, and the end of its walking loop.
void play_boss_hitted(Game& g);
void boss_sound_stop(Game& g);
// The first win's gems, as the tumble starts: paid once, and only when the save took them.
void boss_throws_diamonds(boss& b);

} // namespace vel
