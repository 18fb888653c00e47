// The campaign's rules: the lives clock and its price, lives read from the file, the score a
// chapter needs, the map's texts; and what the player pays for (the unlock, a refill, a
// spent life) is applied only once the save file holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "campaign/campaign_button.hpp"
#include "campaign/cutscene.hpp"
#include "campaign/help_cutscene.hpp"
#include "campaign/mission.hpp"
#include "campaign/map_texts.hpp"
#include "campaign/mission_button.hpp"
#include "campaign/mission_room_controller.hpp"
#include "campaign/ultimate_cutscene.hpp"
#include "campaign/missionboss_shower.hpp"
#include "campaign/table/briefing.hpp"
#include "campaign/table/lives.hpp"
#include "campaign/table/missions.hpp"
#include "core/exiter_to_campaign.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

TEST(LivesClock, WaitAndPriceFromTheMinutesSinceTheClockStarted) {
    struct Case { double minutes; double overall; const char* shown; double gems; };
    const Case cases[] = {
        {0, 239, "3:59", 97},      // just started
        {0.5, 239, "3:59", 97},    // whole minutes, rounded up
        {1, 238, "3:58", 97},
        {2.5, 237, "3:57", 96},    // 0.4 * 117 = 46.8, rounded down
        {114, 125, "2:05", 52},    // minutes padded: 2:05
        {117, 122, "2:02", 50},    // 122 or fewer left: 50
        {116, 123, "2:03", 51},
        {233.5, 6, "0:06", 50},
        {239, 0, "0:00", 50},      // over
        {239.7, 0, "0:00", 50},    // just after: no negative remainder
        {300, -61, "0:00", 50},
        {-1440, 239, "3:59", 97},  // read before it started: the whole wait, never more
        {1e300, 239 - 1e7, "0:00", 50},   // a clock read ages later is simply over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        const LivesClock k = lives_clock(c.minutes);
        EXPECT_EQ(k.overall_span, c.overall);
        EXPECT_EQ(std::to_string(static_cast<int>(k.hour_span)) + ":" + k.minute_span_string, c.shown);
        EXPECT_GE(k.minute_span, 0);
        EXPECT_EQ(k.gem_span, c.gems);
    }
    // The price falls by 2 gems every 5 minutes, from 97 to 50, and never rises with time.
    double last = 97;
    for (double m = 0; m <= 240; m += 0.25) {
        const double gems = lives_clock(m).gem_span;
        EXPECT_LE(gems, last) << m;
        EXPECT_GE(gems, 50);
        last = gems;
    }
}

TEST(LivesClock, StoredLivesAreAWholeNumberFromNoneToSeven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> cases[] = {{7, 7}, {0, 0}, {3, 3}, {3.5, 3}, {6.99, 6}, {-4, 0},
                                               {-0.5, 0}, {12, 7}, {1e300, 7}, {nan, 7}};
    for (auto [stored, lives] : cases) EXPECT_EQ(whole_lives(stored), lives) << stored;
}

TEST(CampaignMap, EachChapterAfterTheFirstNeedsTenMoreClassicPoints) {
    const std::pair<int, double> cases[] = {{0, 0}, {1, 0}, {11, 0}, {12, 10}, {22, 10}, {23, 20},
                                            {33, 20}, {34, 30}, {66, 50}, {67, 60}, {77, 60}};
    for (auto [entry, score] : cases) EXPECT_EQ(needed_score_for(entry), score) << entry;
}

TEST(CampaignMap, TitlesTasksAndStats) {
    GameState st;
    prepare_missions(st);
    EXPECT_EQ(map_title(st, 0), "INCEPTION");
    EXPECT_EQ(map_title(st, 33), "INTERMISSION");
    EXPECT_EQ(map_title(st, 43), "BRESTAGNATOR");
    EXPECT_EQ(map_title(st, 15), "BOETHIUS");
    const std::pair<int, const char*> tasks[] = {
        {1, "Score#5 Points"},      {2, "Survive#6 Turns"},      {9, "Earn#1 Special"},
        {12, "Get#1 3Pointer"},     {19, "Get#2 3Pointers"},     {23, "Take#7 2Pointers"},
        {43, "AIM FOR#THE MONSTER"}, {44, "DO YOU SEE#THE STORY?"},
    };
    for (auto [n, task] : tasks) EXPECT_EQ(map_task(st.mission_type[n], st.mission_target[n]), task) << n;
    EXPECT_EQ(map_task("survive", 1), "Survive#1 Turn");
    EXPECT_EQ(map_task("score", 1), "Score#1 Point");
    EXPECT_EQ(map_task("2pointers", 1), "Take#1 2Pointer");
    // A boss in hits, with its power of 0; a story has neither.
    const std::tuple<int, const char*, const char*> stats[] = {
        {10, "5", "0"}, {43, "7", "0"}, {76, "5", "0"}, {20, "33", "99"}, {38, "1", "0"}, {0, "-", "-"}, {77, "-", "-"}};
    for (auto [n, target, power] : stats) {
        EXPECT_EQ(map_stats(st, n).target, target) << n;
        EXPECT_EQ(map_stats(st, n).power, power) << n;
    }
    EXPECT_STREQ(boss_name_of(43), "Brestagnator");
    EXPECT_STREQ(boss_name_of(10), "Lenalpha");
    EXPECT_STREQ(boss_name_of(76), "Goromega");
    EXPECT_STREQ(boss_name_of(11), "Noone");
}

// Every story screen: its text, and after the first chapter the boss just beaten, in its
// second pose, leaning back in the corner; a tap passes it and rebuilds the map on the next
// entry.
TEST(StoryScreens, EachStoryWithTheBossBeatenBeforeIt) {
    test::HeadlessGame h("stories");
    test::write_text(h.dir + "/savedata.ini", "[score_section]\ntutorial=0\ncurrent_mission=70\nbest_score=60\n");
    h.start();
    Game& g = *h.game;
    const std::pair<int, int> stories[] = {{0, -1}, {11, 1}, {22, 3}, {33, 5}, {44, 7}, {55, 9}, {66, 11}};
    for (auto [n, boss_frame] : stories) {
        SCOPED_TRACE(n);
        g.st.current_mission = 70;
        g.st.selected_mission = n;
        g.goto_room_now(RoomId::Mission_Room);
        h.frames(10);
        h.tap(g.find<mission_button>());   // TELL
        auto* story = g.find<cutscene>();
        ASSERT_NE(story, nullptr);
        ASSERT_TRUE(h.run_until([&] { return story->fade.shown(); }, 30));
        h.frames(1);
        int drawn = 0, boss = -1;
        for (const DrawCmd& c : g.draw.list().cmds) {
            if (c.type == DrawCmd::Type::Text && c.text == g.st.mission_name[n]) drawn += 1;
            if (c.type == DrawCmd::Type::Sprite && c.sheet == assets::boss_sprite) {
                boss = c.frame;
                EXPECT_EQ(c.angle, 45);
                EXPECT_EQ(c.x1, g.st.view_width - 90);
            }
        }
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(boss, boss_frame);
        h.tap(story);
        EXPECT_EQ(g.st.selected_mission, n + 1);
        EXPECT_EQ(g.st.current_mission, 70);
        EXPECT_EQ(g.find<mission>()->mission_number, n + 1);
    }
}

// The narrow canvases of phones taller than 9:16: 20:9 is 576 units wide, 21:9 548.
const std::pair<int, int> kNarrowPhones[] = {{1080, 2400}, {1080, 2520}};

const DrawCmd* drawn_text(const Game& g, const std::string& text) {
    for (const DrawCmd& c : g.draw.list().cmds)
        if (c.type == DrawCmd::Type::Text && c.text == text) return &c;
    return nullptr;
}

// Each line of a centred text, as wide as it is drawn, stands between the canvas's sides, and
// the text keeps its own lines.
void expect_inside_canvas(Game& g, const DrawCmd& c) {
    const auto laid = g.metrics().layout(c.font, c.text, c.wrap);
    EXPECT_EQ(laid.size(), static_cast<size_t>(std::count(c.text.begin(), c.text.end(), '#')) + 1) << c.text;
    for (const TextLine& l : laid) {
        const double half = l.width * std::abs(c.xscale) / 2;
        EXPECT_GE(c.x1 - half, 0) << l.text;
        EXPECT_LE(c.x1 + half, g.st.view_width) << l.text;
    }
}

// Every story and each text of the ending stands inside a narrow phone's canvas, its lines
// still 90 apart.
TEST(StoryScreens, EveryStoryStandsInsideANarrowPhonesCanvas) {
    for (auto [w, h] : kNarrowPhones) {
        test::HeadlessGame hg("narrow-stories", DeviceKind::android, w, h);
        test::write_text(hg.dir + "/savedata.ini", "[score_section]\ntutorial=0\ncurrent_mission=77\nbest_score=60\n");
        hg.start();
        Game& g = *hg.game;
        SCOPED_TRACE(g.st.view_width);
        ASSERT_LT(g.st.view_width, 600);
        for (int n = 0; n < 77; n += 11) {
            g.st.current_mission = n;
            g.st.selected_mission = n;
            g.goto_room_now(RoomId::Mission_Room);
            hg.frames(1);
            ASSERT_NE(g.find<cutscene>(), nullptr) << n;
            const DrawCmd* c = drawn_text(g, g.st.mission_name[n]);
            ASSERT_NE(c, nullptr) << n;
            expect_inside_canvas(g, *c);
            EXPECT_NEAR(c->sep * c->yscale, 90, 1e-9) << n;
        }
        g.st.current_mission = 77;
        g.st.selected_mission = 77;
        g.goto_room_now(RoomId::Mission_Room);
        hg.frames(1);
        auto* ending = g.find<ultimate_cutscene>();
        ASSERT_NE(ending, nullptr);
        for (int n = 0; n <= 77; n += 11) {
            ending->cutscenes_count = n;
            hg.frames(1);
            const DrawCmd* c = drawn_text(g, g.st.mission_name[n]);
            ASSERT_NE(c, nullptr) << n;
            expect_inside_canvas(g, *c);
            EXPECT_NEAR(c->sep * c->yscale, 90, 1e-9) << n;
        }
    }
}

// The longest goal lines of the briefing stand inside a narrow phone's canvas, and the lives
// row above still starts at the goal line's left edge.
TEST(Briefing, TheLongestGoalLinesStandInsideANarrowPhonesCanvas) {
    for (auto [w, h] : kNarrowPhones) {
        test::HeadlessGame hg("narrow-briefing", DeviceKind::android, w, h);
        hg.start();
        Game& g = *hg.game;
        SCOPED_TRACE(g.st.view_width);
        // "GET  15  3POINTERS!", "SURVIVE 33 TURNS!", "EARN 19 SPECIALS!", "SCORE 86 POINTS!"
        for (int n : {69, 20, 68, 64}) {
            g.st.selected_mission = n;
            g.draw.begin_frame();
            BriefingValues b;
            b.target_score = g.st.mission_target[n];
            b.nowlives = 6;
            b.animation_var = 1;
            draw_briefing(g, b);
            const std::string goal = briefing_text(g.st.mission_type[n], b.target_score);
            const DrawCmd* c = drawn_text(g, goal);
            ASSERT_NE(c, nullptr) << goal;
            expect_inside_canvas(g, *c);
            const double left = c->x1 - g.metrics().text_width(c->font, goal) * c->xscale / 2;
            double first = g.st.view_width;
            for (const DrawCmd& s : g.draw.list().cmds)
                if (s.type == DrawCmd::Type::Sprite && s.sheet == assets::chalice_sprite) first = std::min(first, s.x1);
            EXPECT_NEAR(first, left, 1e-6) << goal;
        }
    }
}

// The wait for lives reads the clock as it opens: just as the lives come back it says so
// with noughts, never "0 H -1 MIN" nor a negative count of gems to earn.
TEST(WaitForLives, ReadAsTheLivesReturnItShowsNoughts) {
    test::HeadlessGame h("wait-over");
    test::write_text(h.dir + "/savedata.ini",
                     "[score_section]\ntutorial=0\ncurrent_lives=0\nhard_currency=60\ncurrent_mission=5\n");
    h.start();
    Game& g = *h.game;
    g.set_now(47484.5);
    g.st.current_mission = g.st.selected_mission = 5;
    g.goto_room_now(RoomId::Mission_Room);
    g.st.saved_date = 47484.5 - 239.2 / 1440;
    auto* wait = g.create<help_cutscene>(0, 0);
    EXPECT_EQ(wait->text(), "WAIT  0 H 0 MIN#OR EARN 0 GEMS#IN CLASSIC MODE!");
    EXPECT_EQ(g.st.current_lives, 7);
    EXPECT_EQ(g.save().read("score_section", "current_lives", -1), 7);
    EXPECT_DOUBLE_EQ(g.save().read("score_section", "saved_date", -1), 47484.5);
    // and in the middle of the wait, the minutes as they are (3 H 5 MIN, not padded)
    g.st.current_lives = 0;
    g.st.saved_date = 47484.5 - 54.0 / 1440;
    EXPECT_EQ(g.create<help_cutscene>(0, 0)->text(), "WAIT  3 H 5 MIN#OR EARN 16 GEMS#IN CLASSIC MODE!");
}

// How the STORY button draws itself: its frame, the bracket to GO and the price's gem.
struct StoryLook {
    double frame_alpha = -1;
    Color frame_colour{};
    double bracket_alpha = -1;
    int gem_frame = -1;   // -1: no gem drawn
};
StoryLook story_look(const Game& g, const campaign_button& b) {
    StoryLook look;
    for (const DrawCmd& c : g.draw.list().cmds) {
        if (c.type == DrawCmd::Type::Rect && c.x1 == b.x && c.y1 == b.y && c.x2 == b.x + b.w) {
            look.frame_alpha = c.alpha;
            look.frame_colour = c.color;
        }
        if (c.type == DrawCmd::Type::Rect && c.x1 == b.x + b.w) look.bracket_alpha = c.alpha;
        if (c.type == DrawCmd::Type::Sprite && c.sheet == assets::chalice_sprite && c.y1 < b.y + b.h && c.y1 > b.y)
            look.gem_frame = c.frame;
    }
    return look;
}

TEST(StoryButton, FaintUntilThePlayerCanPayTheBracketBrightFromThirtyGems) {
    struct Case { double gems, bought, style, frame_alpha; Color frame; double bracket; int gem; };
    const Color white{255, 255, 255}, black{0, 0, 0};
    const Case cases[] = {
        {29, 0, 0, 0.25, white, 0.25, 5},
        {30, 0, 0, 0.25, white, 1, 5},
        {99, 0, 1, 0.25, black, 1, 8},   // the dark bar style: black, and the dark gem
        {100, 0, 1, 1, white, 1, 5},
        {0, 1, 0, 1, white, 1, -1},      // bought: "STORY", no price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        test::HeadlessGame h("story-look");
        test::write_text(h.dir + "/savedata.ini", "[score_section]\ntutorial=0\nhard_currency=" +
                                                     std::to_string(c.gems) + "\ncampaign_available=" +
                                                     std::to_string(c.bought) + "\nbar_type=" +
                                                     std::to_string(c.style) + "\nlast_color=1\n");
        h.start();
        h.frames(10);
        const campaign_button* b = h.game->find<campaign_button>();
        ASSERT_NE(b, nullptr);
        const StoryLook look = story_look(*h.game, *b);
        EXPECT_DOUBLE_EQ(look.frame_alpha, c.frame_alpha);
        EXPECT_EQ(look.frame_colour.r, c.frame.r);
        EXPECT_DOUBLE_EQ(look.bracket_alpha, c.bracket);
        EXPECT_EQ(look.gem_frame, c.gem);
    }
}

TEST(StoryButton, TheGemBlinksFiveTimesAfterARefusedTap) {
    test::HeadlessGame h("story-blink");
    test::write_text(h.dir + "/savedata.ini", "[score_section]\ntutorial=0\nhard_currency=40\n");
    h.start();
    h.frames(10);
    campaign_button* b = h.game->find<campaign_button>();
    h.tap(b);
    int hidden = 0, shown = 0, last = 5;
    for (int f = 0; f < 60; ++f) {
        h.frames(1);
        const int gem = story_look(*h.game, *b).gem_frame;
        if (gem != last) (gem == -1 ? hidden : shown) += 1;
        last = gem;
    }
    EXPECT_EQ(hidden, 5);
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(b->blinking, 0);
}

// A save file that takes no writes: the disk is full.
void fill_the_disk(Game& g) {
    g.save().fault_fn = [](FileStep step) { return step == FileStep::write ? ENOSPC : 0; };
}

struct Purchases : ::testing::Test {
    test::HeadlessGame h{"purchases"};
    Game& g = *h.game;
    void start_with(const std::string& score_section) {
        test::write_text(h.dir + "/savedata.ini", "[score_section]\ntutorial=0\n" + score_section);
        h.start();
    }
    double stored(const char* key) { return g.save().read("score_section", key, -1); }
};

TEST_F(Purchases, AnUnlockThatCannotBeSavedIsRefused) {
    start_with("hard_currency=120\n");
    auto* story = g.find<campaign_button>();
    ASSERT_NE(story, nullptr);
    h.frames(10);
    fill_the_disk(g);
    h.tap(story);
    EXPECT_EQ(g.sound_count("short_denial"), 1);
    EXPECT_EQ(g.sound_count("bulls_eye"), 0);
    EXPECT_EQ(g.st.hard_currency, 120);
    EXPECT_EQ(g.st.mission_toggled, 0);
    EXPECT_FALSE(g.exists<exiter_to_campaign>());
    EXPECT_EQ(story->active, 0);
    EXPECT_EQ(stored("hard_currency"), 120);
    EXPECT_EQ(stored("campaign_available"), -1);
    // With room on the disk again, the same tap buys it.
    g.save().fault_fn = nullptr;
    h.tap(story);
    EXPECT_EQ(g.sound_count("bulls_eye"), 1);
    EXPECT_EQ(g.st.hard_currency, 20);
    EXPECT_EQ(stored("hard_currency"), 20);
    EXPECT_EQ(stored("campaign_available"), 1);
    EXPECT_TRUE(g.exists<exiter_to_campaign>());
}

TEST_F(Purchases, ARefillThatCannotBeSavedIsRefused) {
    start_with("campaign_available=1\ncurrent_lives=0\nhard_currency=200\ncurrent_mission=5\n");
    g.st.current_mission = g.st.selected_mission = 5;
    g.st.saved_date = g.now();
    g.goto_room_now(RoomId::Mission_Room);
    h.frames(10);
    auto* button = g.find<mission_button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->clock.gem_span, 97);
    fill_the_disk(g);
    h.tap(button);
    EXPECT_EQ(g.sound_count("short_denial"), 1);
    EXPECT_EQ(g.st.current_lives, 0);
    EXPECT_EQ(g.st.hard_currency, 200);
    EXPECT_EQ(button->blinking, 0);   // no wait for lives: the player could pay
    EXPECT_FALSE(g.exists<missionboss_shower>());
    EXPECT_EQ(button->current_caption(), "3:59 OR 97");
    g.save().fault_fn = nullptr;
    h.tap(button);
    EXPECT_EQ(g.st.current_lives, 7);
    EXPECT_EQ(g.st.hard_currency, 103);
    EXPECT_EQ(stored("current_lives"), 7);
    EXPECT_EQ(stored("hard_currency"), 103);
    EXPECT_EQ(g.find<missionboss_shower>()->gem_span, 97);
    EXPECT_EQ(button->current_caption(), "PLAY");
}

TEST_F(Purchases, ALifeThatCannotBeSavedAsSpentIsNotTaken) {
    start_with("current_lives=7\n");
    fill_the_disk(g);
    EXPECT_FALSE(spend_life(g));
    EXPECT_EQ(g.st.current_lives, 7);
    g.save().fault_fn = nullptr;
    g.set_now(45000);
    EXPECT_TRUE(spend_life(g));
    EXPECT_EQ(g.st.current_lives, 6);
    EXPECT_EQ(stored("current_lives"), 6);
    EXPECT_DOUBLE_EQ(stored("saved_date"), 45000);
}

} // namespace
} // namespace vel
