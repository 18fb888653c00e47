#include "campaign/boss.hpp"

#include <algorithm>
#include <cmath>
#include "campaign/boss_bursts.hpp"
#include "campaign/boss_button.hpp"
#include "campaign/missionboss_shower.hpp"
#include "core/covers.hpp"
#include "core/instant_restart_button.hpp"
#include "core/text.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "results/achievements.hpp"
#include "shop/particles.hpp"
#include "turn/controllior.hpp"
#include "turn/restarter.hpp"

namespace vel {

namespace {

using Moves = BossRow::Moves;
const BossRow kBosses[] = {
    {10, Moves::stands, false, 0},            // LENALPHA
    {21, Moves::first_at_random, false, 0},   // STEELO
    {32, Moves::stands, true, 0},             // KORNATOR
    {43, Moves::stands, false, 5},            // BRESTAGNATOR
    {54, Moves::stands, true, 4},             // ANDROIDY
    {65, Moves::first_at_random, false, 5},   // CYBERDARK
    {76, Moves::first_right, true, 0},        // GOROMEGA
};

// Timers of the boss.
enum Timer { kPoseA = 0, kPoseB = 1, kHitSequence = 2, kBarRuns = 3, kToResults = 9, kLost = 10 };

// A beaten boss fades only over the last 45 frames of its rise, which for Lenalpha is from the
// end of its flicker: every boss then starts its tumble as Lenalpha does, half seen and still
// bursting. (Fading from the end of the flicker, the later bosses, who rise for longer, would
// be gone before their tumble, and their bursts with them.)
constexpr double kBeatenFadeFrames = 45;

// A random whole number from 0 to `bound`; a fractional bound rounds down.
double random_to(Game& g, double bound) { return static_cast<double>(g.rng.range(0, static_cast<long>(std::floor(bound)))); }

} // namespace

const BossRow* boss_row(int entry) {
    for (const BossRow& r : kBosses)
        if (r.entry == entry) return &r;
    return nullptr;
}

int boss_reward(int entry) { return 3 + 2 * ((entry + 1) / 11); }

void boss::fields(FieldVisitor& v) {
    v.field("boss_lives", boss_lives);
    v.field("boss_increment", boss_increment);
    v.field("boss_stability", boss_stability);
    v.field("boss_direction", boss_direction);
    v.field("boss_invisibility_mode", boss_invisibility_mode);
    v.field("boss_invisibility", boss_invisibility);
    v.field("boss_place", boss_place);
    v.field("boss_place_x", boss_place_x);
    v.field("boss_place_y", boss_place_y);
    v.field("boss_lives_length", boss_lives_length);
    v.field("image_index_boss", image_index_boss);
    fade.fields(v);
    v.field("blinking", blinking);
    v.field("laughing", laughing);
    v.field("xtrembling", xtrembling);
    v.field("ytrembling", ytrembling);
    v.field("rising", rising);
    v.field("slide_now", slide_now);
    v.field("destruction_angle", destruction_angle);
    v.field("victory_check", victory_check);
    v.field("lost", lost);
}

void boss::place_on_bar() {
    // The zone is laid on the bar's inner track, where the fill runs and where a strike is
    // judged, so the drawn zone and the judged one are the same.
    const BarTrack t = bar_track(g().st);
    boss_place_x = t.left + t.unit * boss_place;
    boss_lives_length = t.unit * zone_width();
}

void boss::on_create() {
    Game& game = g();
    GameState& st = game.st;
    entry = clamp_mission(st.selected_mission);
    const BossRow* row = boss_row(entry);
    if (!row) {
        // Not a boss entry (a selection set by hand): the boss of its chapter fights.
        row = &kBosses[std::clamp(entry / 11, 0, 6)];
        entry = row->entry;
    }
    number = entry / 10 - 1;
    boss_lives = st.mission_target[entry];
    boss_increment = st.mission_bdecreased[entry];
    boss_stability = row->zone;
    image_index_boss = 2 * number;
    boss_place_y = 485;
    boss_place = std::max({20.0, boss_lives / 2, random_to(game, 100 - boss_lives / 2 - 5)});
    set_timer(kPoseA, 15);

    boss_particle_create(game);
    game.audio().stop("soundtrack");   // the boss's own music plays on

    if (row->moves == Moves::first_at_random) boss_direction = static_cast<double>(game.rng.range(1, 2));
    if (row->moves == Moves::first_right) boss_direction = 1;
    if (row->hides) boss_invisibility_mode = 1;
    place_on_bar();
}

void boss::move() {
    // Turning points follow the health, even where the zone's width is fixed.
    const double h = boss_lives, z = zone_width();
    if (boss_direction == 1) {
        if (boss_place < 99 - std::floor(h / 2)) boss_place += std::min(2.0, 97 - std::floor(z / 2) - boss_place);
    } else if (boss_direction == 2) {
        if (boss_place > std::floor(h) / 2) boss_place -= std::min(2.0, boss_place - z / 2 + 3);
    }
    place_on_bar();
    if (boss_direction == 1 && boss_place >= 97 - std::floor(h / 2)) boss_direction = 2;
    else if (boss_direction == 2 && boss_place <= std::floor(h / 2 + 3)) boss_direction = 1;
}

void boss::come_back() {
    // Back at a new place with the zone rebuilt, and the bar empty again.
    const double z = zone_width();
    fade.mode = Fade::kIn;
    boss_place = std::max(z / 2 + 3, random_to(g(), 100 - z / 2 - 3));
    place_on_bar();
    g().st.percentage = 0;
}

void boss::on_update() {
    Game& game = g();
    GameState& st = game.st;
    // The boss stands over its place on the track, wherever that was last set.
    const BarTrack track = bar_track(st);
    boss_place_x = track.left + track.unit * boss_place;
    // Trembling while struck; bobbing while it walks or laughs.
    xtrembling = blinking > 0 ? static_cast<double>(game.rng.range(-10, 10)) : 0;
    if (laughing == 1) {
        ytrembling = std::min(7.0, ytrembling + 1);
        if (ytrembling >= 7) laughing = 2;
    } else if (laughing == 2) {
        ytrembling = std::max(0.0, ytrembling - 1);
        if (ytrembling <= 0) laughing = 1;
    }
    // The tumble off the screen, once risen to the top.
    if (rising >= rise_top()) {
        slide_now = std::min(slide_now + 0.017, 1.0);
        const double s = std::sin(slide_now * M_PI / 2);
        boss_place_y = 540 - rising + 1215 * s;
        destruction_angle = 180 * s;
        if (victory_check == 0) {
            // The gems first: the achievement's report comes after the fight's own saves.
            boss_throws_diamonds(*this);
            do_achievements_missions(game);
            victory_check = 1;
        }
    }
    if (boss_place_y > 1500 && lost != 2) {
        lost = 2;
        game.play("victory_fulfilled");
        set_timer(kToResults, 70);
    }
    // Beaten: it shakes and rises by one a frame.
    if (st.current_score <= 0 && rising < rise_top()) {
        xtrembling = 2.0 * static_cast<double>(game.rng.range(-5, 5));
        ytrembling = 2.0 * static_cast<double>(game.rng.range(-5, 5));
        rising += 1;
        if (rising == rise_top() - 1) game.play("boss_long_explo");
    }
    // Walking, while the bar runs and the boss is not struck.
    if (blinking == 0 && st.percentage_block == 0 && boss_direction > 0) {
        if (laughing == 0) laughing = 1;
        if (!game.audio().playing("boss_moving")) game.play("boss_moving", 7, true);
        move();
    }
    // Fading from sight.
    if (boss_invisibility_mode == 2 && boss_invisibility < 1 && !level_is(boss_invisibility, 1)) {
        if (boss_invisibility == 0 && !game.audio().playing("boss_becomes_invisible")) game.play("boss_becomes_invisible");
        boss_invisibility = std::min(1.0, boss_invisibility + 0.05);
        if (level_is(boss_invisibility, 1)) boss_invisibility = 1;
    }
    // The fade, which pauses while the beaten boss tumbles below y 500.
    if (fade.mode == Fade::kIn) {
        if (fade.rise()) {
            fade.level = 1;
            fade.mode = Fade::kRest;
            if (!game.exists<boss_button>()) game.create<boss_button>(0, 0);
            set_timer(kBarRuns, 20);
            if (boss_invisibility_mode == 1) boss_invisibility_mode = 2;
        }
    } else if (fade.mode == Fade::kOut && !(beaten() && rising + kBeatenFadeFrames <= rise_top()) &&
               !(victory_check == 1 && boss_place_y > 500)) {
        fade.steps.out = beaten() ? 0.01 : 0.02;
        if (fade.fall() && !beaten()) {
            fade.level = 0;
            come_back();
        }
    }
}

void boss::frame_animation(int next_timer, double step) {
    Game& game = g();
    if (rising < 10) image_index_boss += step;
    int next = 15;
    if (beaten() && fade.level > 0.1) {
        // Bursts at random points of the picture.
        const double sw = sheet_w(assets::boss_sprite);
        const long bursts = game.rng.range(1, 3);
        for (long i = 0; i < bursts; ++i) {
            const double bx = boss_place_x - sw / 2 + game.rng.real() * sw;
            const double by = boss_place_y + 20 - rising - sw / 2 + game.rng.real() * (sw - 20);
            boss_burst(game, bx, by);
        }
        next -= 8;
        if (boss_place_y < 1200) game.play("boss_short_explo");
    }
    set_timer(next_timer, next);
}

void boss::on_timer(int n) {
    Game& game = g();
    switch (n) {
    case kPoseA: frame_animation(kPoseB, 1); break;
    case kPoseB: frame_animation(kPoseA, -1); break;
    case kHitSequence:
        if (blinking <= 0) break;
        blinking += 1;
        set_timer(kHitSequence, 4);
        if (blinking == 4 && !beaten()) {
            game.play("fast_whoosh");
            emit_particle(game, boss_place_x < game.st.view_width / 2 ? 5 : 7, boss_place_x, boss_place_y - 140);
        }
        if (blinking == 12 && !beaten()) {
            blinking = 0;
            fade.fade_out();   // and back at a new place once gone
        } else if (blinking == 14) {
            fade.fade_out();
        }
        break;
    case kBarRuns: game.st.percentage_block = 0; break;
    case kLost:
        lost = 1;
        set_timer(kToResults, 52);
        break;
    case kToResults:
        if (!leaving_screen(game)) game.create<restarter>(0, 0);
        break;
    default: break;
    }
}

bool boss::take_strike(double p) {
    Game& game = g();
    const double half = zone_width() / 2;
    const bool hit = p >= boss_place - half - 1e-9 && p <= boss_place + half + 1e-9;
    if (boss_invisibility_mode == 2) {
        // Seen again at every strike; it hides again when it comes back.
        boss_invisibility_mode = 1;
        boss_invisibility = 0;
    }
    if (hit) {
        blinking = 2;
        boss_lives = std::max(0.0, boss_lives - boss_increment);
        game.create<missionboss_shower>(0, 0);
        set_timer(kHitSequence, 10);
        game.st.current_score = boss_lives;
        play_boss_hitted(game);
        if (beaten()) {
            // Won: nobody leaves while the boss goes down, or the fight could be thrown away
            // after its gems were paid and played again for them.
            if (auto* corner = game.find<instant_restart_button>()) {
                corner->active = 3;
                corner->fade.fade_out();
            }
        }
    } else {
        boss_direction = 0;
        laughing = 1;
        game.play("boss_laugh", 7);
        set_timer(kLost, 30);
    }
    return hit;
}

void boss::on_draw() {
    Game& game = g();
    GameState& st = game.st;
    Draw& d = game.draw;
    const double alpha = std::min(1 - boss_invisibility, fade.level);
    if (!beaten()) {
        // The zone, just above the bar, cut at the track's right end.
        const BarTrack t = bar_track(st);
        d.set_color({255, 255, 255});
        d.set_alpha(alpha);
        d.rect(boss_place_x - boss_lives_length / 2, 606 + 2 * st.bar_type,
               std::min(boss_place_x + boss_lives_length / 2, t.right), 610 + 2 * st.bar_type);
    }
    white_centred(game, Font::usual_font, 1);
    if (lost == 1) d.text(st.view_width / 2, 345, "YOU LOST!");
    if (lost == 2) d.text(st.view_width / 2, 569, "VICTORY!");
    if (std::fmod(blinking, 2) == 0) {
        const bool calm = blinking == 0 && !beaten();
        // Turned clockwise as it tumbles.
        d.sprite(calm ? assets::boss_sprite : assets::boss_damaged, calm ? static_cast<int>(image_index_boss) : 2 * number,
                 drawn_x(), drawn_y(), 1, 1, -destruction_angle, alpha);
    }
    d.set_alpha(1);
}

void boss::on_room_end() {
    boss_sound_stop(g());
    destroy_boss_particles(g());
    destroy_particle_layer(g());
}

void play_boss_hitted(Game& g) { g.play(g.rng.range(0, 1) == 0 ? "boss_hit1" : "boss_hit2", 5); }

void boss_sound_stop(Game& g) {
    if (g.audio().playing("boss_moving")) g.audio().stop("boss_moving");
}

void boss_throws_diamonds(boss& b) {
    Game& g = b.g();
    GameState& st = g.st;
    if (st.selected_mission != st.current_mission) return;   // beaten before: no gems again
    const int reward = boss_reward(b.entry);
    const double gems = std::min(kMaxGems, st.hard_currency + reward);   // as many as a save holds
    if (!g.save().write("score_section", "hard_currency", gems)) return;
    st.hard_currency = gems;
    const double x = b.drawn_x(), y = b.drawn_y();
    emit_particle(g, 1, x, y);
    emit_particle(g, 3, x, y);
    emit_particle(g, 2, x, y);
    for (int i = 0; i < (b.entry + 1) / 11; ++i) {
        emit_particle(g, 1, x, y);
        emit_particle(g, 3, x, y);
    }
    g.play("diamond_collect");
}

} // namespace vel
