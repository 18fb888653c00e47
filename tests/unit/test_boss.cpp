// The boss fights: the value table of the seven bosses played as whole fights; the first
// direction at random; the random place with a fractional bound; the hit sequence's steps;
// the drawn zone lying where strikes are judged; the corner icon locked once a boss is
// beaten; a reward whose save fails; and the squares that burst from a beaten boss.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <set>
#include "assets/assets.hpp"
#include "campaign/boss.hpp"
#include "campaign/boss_bursts.hpp"
#include "campaign/boss_button.hpp"
#include "campaign/missionboss_shower.hpp"
#include "core/exiter_to_campaign.hpp"
#include "core/instant_restart_button.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "shop/particles.hpp"
#include "turn/controllior.hpp"

namespace vel {
namespace {

// A boss fight from the title screen: mission mode, the boss entry selected and the progress.
struct Fight {
    explicit Fight(int entry, std::uint64_t seed = 1234, int progress = -1) : h("boss") {
        h.game->pin_seed(seed);
        h.start();
        Game& g = *h.game;
        g.save().write("score_section", "tutorial", 0);
        g.save().write("score_section", "mission_toggled", 1);
        g.save().write("score_section", "hard_currency", 10);
        g.st.selected_mission = entry;
        g.st.current_mission = progress < 0 ? entry : progress;
        // The launch spends a life and clears the title screen: the briefing comes at once.
        g.goto_room_now(RoomId::Main_Room);
        h.run_until([&] { return g.exists<boss_button>(); }, 400);
        b = g.find<boss>();
    }
    Game& g() { return *h.game; }
    // Waits for the bar to run, then strikes when it reaches p (or, with p < 0, the boss's place).
    void strike_at(double p) {
        h.run_until([&] { return g().st.percentage_block == 0; }, 100);
        h.run_until([&] { return g().st.percentage >= (p < 0 ? b->boss_place : p); }, 120);
        press_strike();
    }
    void press_strike() {
        auto* button = g().find<boss_button>();
        ASSERT_NE(button, nullptr);
        g().queue({InputEvent::Type::Press, button->x + 10, button->y + 10});
        h.frames(1);
    }
    // Until the next STRIKE button stands (the boss is back).
    bool back() {
        h.run_until([&] { return !g().exists<boss_button>(); }, 10);
        return h.run_until([&] { return g().exists<boss_button>(); }, 200);
    }
    test::HeadlessGame h;
    boss* b = nullptr;
};

struct Row {
    int entry;
    const char* name;
    double health, hit;
    int hits;
    int moves;   // 0 stands, 1 first to the right, 3 first at random
    bool hides;
    double zone; // 0: as wide as the health
    int reward;
};
const Row kRows[] = {
    {10, "LENALPHA", 30, 6, 5, 0, false, 0, 5},
    {21, "STEELO", 28, 4, 7, 3, false, 0, 7},
    {32, "KORNATOR", 40, 5, 8, 0, true, 0, 9},
    {43, "BRESTAGNATOR", 14, 2, 7, 0, false, 5, 11},
    {54, "ANDROIDY", 10, 2, 5, 0, true, 4, 13},
    {65, "CYBERDARK", 21, 3, 7, 3, false, 5, 15},
    {76, "GOROMEGA", 50, 10, 5, 1, true, 0, 17},
};

TEST(BossFight, EveryBossFightsByItsRowAndPaysItsRewardOnce) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        Fight f(r.entry);
        ASSERT_NE(f.b, nullptr);
        boss& b = *f.b;
        GameState& st = f.g().st;
        EXPECT_EQ(st.mission_name[r.entry], r.name);
        EXPECT_EQ(b.boss_lives, r.health);
        EXPECT_EQ(b.boss_increment, r.hit);
        EXPECT_EQ(b.boss_stability, r.zone);
        const int k = r.entry / 10 - 1;
        EXPECT_TRUE(b.image_index_boss == 2 * k || b.image_index_boss == 2 * k + 1);
        if (r.moves == 0) { EXPECT_EQ(b.boss_direction, 0); }
        if (r.moves == 1) { EXPECT_EQ(b.boss_direction, 1); }
        if (r.moves == 3) { EXPECT_TRUE(b.boss_direction == 1 || b.boss_direction == 2); }
        EXPECT_EQ(b.boss_invisibility_mode, r.hides ? 2 : 0);   // shown, and so hiding
        EXPECT_EQ(boss_reward(r.entry), r.reward);

        // Hit at its place every time: the zone narrows with the health, or keeps its width.
        int hits = 0;
        while (!b.beaten() && hits < 20) {
            const double health = b.boss_lives;
            const BarTrack t = bar_track(st);
            EXPECT_NEAR(b.boss_lives_length, t.unit * (r.zone > 0 ? r.zone : health), 1e-9);
            f.strike_at(-1);
            ASSERT_EQ(b.blinking, 2) << "hit " << hits + 1 << " missed";
            ++hits;
            EXPECT_EQ(b.boss_lives, health - r.hit);
            EXPECT_EQ(st.current_score, b.boss_lives);
            if (!b.beaten()) { ASSERT_TRUE(f.back()); }
        }
        EXPECT_EQ(hits, r.hits);
        EXPECT_EQ(st.hard_currency, 10);
        ASSERT_TRUE(f.h.run_until([&] { return b.victory_check == 1; }, 400));
        EXPECT_EQ(st.hard_currency, 10 + r.reward);
        ASSERT_TRUE(f.h.run_until([&] { return b.lost == 2; }, 200));
        ASSERT_TRUE(f.h.run_until([&] { return f.g().room() == RoomId::Results_Room; }, 200));
        EXPECT_EQ(st.hard_currency, 10 + r.reward);
        EXPECT_EQ(f.g().sound_count("diamond_collect"), 1);
    }
}

TEST(BossFight, WalkersSetOffEitherWayAtRandomAndGoromegaToTheRight) {
    for (int entry : {21, 65, 76}) {
        std::set<double> first;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) first.insert(Fight(entry, seed).b->boss_direction);
        EXPECT_EQ(first, (entry == 76 ? std::set<double>{1} : std::set<double>{1, 2})) << entry;
    }
}

TEST(BossFight, AnOddHealthsFractionalBoundRoundsDown) {
    // Cyberdark, health 21: its first place is max(20, 10.5, a whole number from 0 to 84.5).
    std::set<double> places;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        test::HeadlessGame h("boss-place");
        h.game->pin_seed(seed);
        h.start();
        h.game->seed_from_clock();
        h.game->st.selected_mission = 65;
        places.insert(h.game->create<boss>(0, 0)->boss_place);
    }
    EXPECT_EQ(*places.begin(), 20);
    EXPECT_LE(*places.rbegin(), 84);
    for (double p : places) EXPECT_EQ(p, std::floor(p));
    EXPECT_GT(places.size(), 40u);
}

TEST(BossFight, AHitBlinksWhooshesAndTheBossComesBackElsewhere) {
    Fight f(10);
    boss& b = *f.b;
    Game& g = f.g();
    b.boss_place = 30;   // in the left half of the screen: the target point leaves to the right
    f.strike_at(30);
    auto* layer = g.find<diamond_bursts>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(b.blinking, 2);
    EXPECT_EQ(g.count<missionboss_shower>(), 1);
    EXPECT_EQ(g.sound_count("boss_hit1") + g.sound_count("boss_hit2"), 1);
    EXPECT_EQ(g.find<controllior>()->bossmission_fill, 28);   // drains by 2 from the stop
    f.h.frames(10);   // the steps start 10 frames after the hit, then one every 4
    EXPECT_EQ(b.blinking, 3);
    EXPECT_EQ(g.sound_count("fast_whoosh"), 0);
    EXPECT_EQ(g.find<controllior>()->bossmission_fill, 8);
    f.h.frames(4);
    EXPECT_EQ(b.blinking, 4);
    EXPECT_EQ(g.sound_count("fast_whoosh"), 1);
    ASSERT_EQ(layer->particles.size(), 1u);
    EXPECT_EQ(layer->particles[0].type, 5);
    EXPECT_EQ(g.find<controllior>()->bossmission_fill, 0);
    f.h.frames(31);
    EXPECT_EQ(b.blinking, 11);
    EXPECT_EQ(b.fade.mode, Fade::kRest);
    f.h.frames(1);   // 46 frames after the hit: calm again, and fading out over 50 frames
    EXPECT_EQ(b.blinking, 0);
    EXPECT_EQ(b.fade.mode, Fade::kOut);
    EXPECT_EQ(g.st.percentage, 0);
    f.h.frames(49);
    EXPECT_EQ(b.fade.mode, Fade::kOut);
    f.h.frames(1);
    EXPECT_EQ(b.fade.mode, Fade::kIn);   // back, at a place of its new zone of 24
    EXPECT_GE(b.boss_place, 24 / 2 + 3);
    EXPECT_LE(b.boss_place, 100 - 24 / 2 - 3);
    EXPECT_NEAR(b.boss_lives_length, bar_track(g.st).unit * 24, 1e-9);
}

// The zone drawn in the last frame: the rectangle between y 606 and 610 (bar style 0).
const DrawCmd* drawn_zone(Game& g) {
    for (const DrawCmd& c : g.draw.list().cmds)
        if (c.type == DrawCmd::Type::Rect && c.y1 == 606 && c.y2 == 610) return &c;
    return nullptr;
}
// The right edge of the bar's fill drawn in the last frame (style 0: the white rectangle
// from the track's left end, 631 to 651).
double drawn_fill_end(Game& g) {
    const BarTrack t = bar_track(g.st);
    double end = t.left;
    for (const DrawCmd& c : g.draw.list().cmds)
        if (c.type == DrawCmd::Type::Rect && c.y1 == 631 && c.y2 == 651 && c.x1 == t.left && c.color == Color{255, 255, 255})
            end = c.x2;
    return end;
}

// The "-1" of a hit comes out from beside the score display's icon and stops left of it: in
// no frame does it cross the icon, whatever the boss's hits are written as.
TEST(BossFight, TheMinusOneOfAHitNeverCrossesTheScoreDisplaysIcon) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        Fight f(r.entry);
        ASSERT_NE(f.b, nullptr);
        f.strike_at(-1);
        ASSERT_TRUE(f.g().exists<missionboss_shower>());
        int seen = 0;
        for (int frame = 0; frame < 40 && f.g().exists<missionboss_shower>(); ++frame) {
            const DrawCmd* icon = nullptr;
            const DrawCmd* label = nullptr;
            for (const DrawCmd& c : f.g().draw.list().cmds) {
                if (c.type == DrawCmd::Type::Sprite && c.sheet == assets::chalice_sprite && c.frame == 13) icon = &c;
                if (c.type == DrawCmd::Type::Text && c.text == "-1") label = &c;
            }
            if (icon && label && label->alpha > 0) {
                ++seen;
                const double icon_w = sheet_w(assets::chalice_sprite);
                // Right-aligned at x: the label spans [x - its width, x]; the icon [x, x + its width].
                EXPECT_LE(label->x1, icon->x1) << "frame " << frame << ": the label's right edge at " << label->x1
                                               << ", the icon from " << icon->x1 << " to " << icon->x1 + icon_w;
            }
            f.h.frames(1);
        }
        EXPECT_GT(seen, 10);
    }
}

TEST(BossFight, TheDrawnZoneIsWhereStrikesAreJudged) {
    // Near either end of the bar, the fill stopped on an end of the zone ends on the zone's
    // drawn edge, and one per cent outside it is a miss; the zone is cut at the track's right
    // end only.
    struct Case { int entry; double place; double stop; bool hit; };
    const Case cases[] = {
        {10, 15, 0, true},      // Lenalpha's 30: from 0 to 30, and not cut on the left
        {10, 85, 100, true},    // ... from 70 to 100: ends on the track's right end
        {10, 90, 100, true},    // ... from 75 to 105: cut at the track's end
        {54, 97, 99, true},     // Androidy's 4: from 95 to 99
        {54, 97, 100, false},
        {54, 5, 3, true},       // from 3 to 7
        {54, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " at " + std::to_string(c.place) + ", stop " + std::to_string(c.stop));
        Fight f(c.entry);
        boss& b = *f.b;
        Game& g = f.g();
        b.boss_place = c.place;
        f.h.frames(1);
        const BarTrack t = bar_track(g.st);
        const double half = b.zone_width() / 2;
        const DrawCmd* zone = drawn_zone(g);
        ASSERT_NE(zone, nullptr);
        EXPECT_NEAR(zone->x1, t.left + t.unit * (c.place - half), 1e-9);
        EXPECT_NEAR(zone->x2, std::min(t.left + t.unit * (c.place + half), t.right), 1e-9);
        EXPECT_LE(zone->x2, t.right);
        // The stop: the fill's end on the zone's edge when it is an end of the zone.
        f.h.run_until([&] { return g.st.percentage_block == 0; }, 100);
        if (c.stop > 0) f.h.run_until([&] { return g.st.percentage >= c.stop; }, 120);
        ASSERT_EQ(g.st.percentage, c.stop);
        const double fill_end = drawn_fill_end(g);
        if (c.stop == c.place - half) { EXPECT_NEAR(fill_end, zone->x1, 1e-9); }
        if (c.stop == c.place + half) { EXPECT_NEAR(fill_end, zone->x2, 1e-9); }
        if (c.stop == 100) {
            // The strike by itself.
            EXPECT_EQ(g.find<boss_button>()->active, 3);
        } else {
            f.press_strike();
        }
        EXPECT_EQ(b.blinking == 2, c.hit);
    }
}

TEST(BossFight, OnceTheBossIsBeatenTheCornerIconTakesNothingUntilTheResults) {
    // Its gems are paid as it tumbles, 5 s after the hit; leaving in between would throw the
    // fight away with the gems kept, and let it be fought and paid again.
    Fight f(10);
    Game& g = f.g();
    auto* corner = g.create<instant_restart_button>(0, 0);
    f.h.frames(10);
    ASSERT_TRUE(corner->fade.shown());
    g.st.current_score = f.b->boss_lives = 6;
    f.strike_at(-1);
    ASSERT_TRUE(f.b->beaten());
    EXPECT_EQ(corner->active, 3);
    EXPECT_EQ(corner->fade.mode, Fade::kOut);
    f.h.tap(corner);
    g.queue({InputEvent::Type::KeyDown, 0, 0, Key::backspace});
    g.queue({InputEvent::Type::KeyUp, 0, 0, Key::backspace});
    f.h.frames(1);
    g.queue({InputEvent::Type::KeyDown, 0, 0, Key::backspace});
    g.queue({InputEvent::Type::KeyUp, 0, 0, Key::backspace});
    f.h.frames(1);
    EXPECT_FALSE(g.exists<exiter_to_campaign>());
    f.h.frames(10);
    EXPECT_FALSE(g.exists<instant_restart_button>());   // faded away
    ASSERT_TRUE(f.h.run_until([&] { return g.room() == RoomId::Results_Room; }, 600));
    EXPECT_EQ(g.st.hard_currency, 15);
    EXPECT_EQ(g.st.current_mission, 11);
    EXPECT_EQ(g.save().read("score_section", "current_mission", 0), 11);
}

TEST(BossFight, ARewardWhoseSaveFailsIsNotPaid) {
    Fight f(21);
    Game& g = f.g();
    g.st.current_score = f.b->boss_lives = 4;
    f.b->boss_direction = 0;
    f.strike_at(-1);
    ASSERT_TRUE(f.b->beaten());
    g.save().fault_fn = [](FileStep s) { return s == FileStep::write ? ENOSPC : 0; };
    ASSERT_TRUE(f.h.run_until([&] { return f.b->victory_check == 1; }, 400));
    EXPECT_EQ(g.st.hard_currency, 10);
    EXPECT_EQ(g.sound_count("diamond_collect"), 0);
    EXPECT_TRUE(g.find<diamond_bursts>()->particles.empty());
    g.save().fault_fn = nullptr;
    EXPECT_EQ(g.save().read("score_section", "hard_currency", 0), 10);
    ASSERT_TRUE(f.h.run_until([&] { return f.b->lost == 2; }, 200));   // the fight is still won
    EXPECT_EQ(g.st.hard_currency, 10);
}

TEST(BossFight, ABeatenBossBurstsInSevens) {
    Fight f(10);
    Game& g = f.g();
    g.st.current_score = f.b->boss_lives = 6;
    f.strike_at(-1);
    auto* bursts = g.find<boss_bursts>();
    ASSERT_NE(bursts, nullptr);
    EXPECT_TRUE(bursts->particles.empty());
    ASSERT_TRUE(f.h.run_until([&] { return !bursts->particles.empty(); }, 30));
    EXPECT_EQ(bursts->particles.size() % 7, 0u);   // one to three bursts of 7 at a time
    EXPECT_LE(bursts->particles.size(), 21u);
    EXPECT_GE(g.sound_count("boss_short_explo"), 1);
}

TEST(Particle4, AWhiteSquareAtHalfOpacityThatFallsAndLivesTenFrames) {
    test::HeadlessGame h("particle4");
    h.start();
    h.frames(3);
    boss_particle_create(*h.game);
    boss_particle_create(*h.game);
    ASSERT_EQ(h.game->count<boss_bursts>(), 1);
    auto* s = h.game->find<boss_bursts>();
    for (int i = 0; i < 400; ++i) s->emit(boss_bursts::kParticle4, 300, 400);
    std::set<int> quarters;
    for (const Particle& p : s->particles) {
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 9, 1e-9);
        const double d = std::fmod(std::atan2(-p.vy, p.vx) * 180 / M_PI + 360, 360);
        quarters.insert(static_cast<int>(d / 90));
    }
    EXPECT_EQ(quarters.size(), 4u);   // any direction
    const Particle before = s->particles.front();
    h.frames(1);
    EXPECT_NEAR(s->particles.front().vy, before.vy + 0.2, 1e-9);
    int squares = 0;
    for (const DrawCmd& c : h.game->draw.list().cmds) {
        if (c.type != DrawCmd::Type::Rect || std::abs((c.x2 - c.x1) - 25.6) > 1e-9) continue;
        ++squares;
        EXPECT_NEAR(c.y2 - c.y1, 25.6, 1e-9);
        EXPECT_NEAR((c.x1 + c.x2) / 2, s->particles[squares - 1].x, 1e-9);
        EXPECT_EQ(c.color, (Color{255, 255, 255}));
        EXPECT_DOUBLE_EQ(c.alpha, 0.5);
    }
    EXPECT_EQ(squares, 400);
    h.frames(8);
    EXPECT_EQ(s->particles.size(), 400u);
    h.frames(1);
    EXPECT_TRUE(s->particles.empty());
}

} // namespace
} // namespace vel
