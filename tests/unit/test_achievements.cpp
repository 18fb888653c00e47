// Achievements and leaderboards as the game reports them: which milestone a stop posts, the
// boss report of a won fight, the catch-ups, the campaign's leaderboard number, and what is
// marked as reported when the service could not keep a post.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "campaign/table/missions.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "results/achievements.hpp"

namespace vel {
namespace {

struct AchievementsTest : ::testing::Test {
    test::HeadlessGame h{"achievements"};
    Game& g = *h.game;
    long seen = 0;
    void SetUp() override {
        prepare_missions(g.st);
        h.services.available = true;
    }
    // The events since the last call, as "type value".
    std::vector<std::string> new_events() {
        std::vector<std::string> out;
        for (const PlatformEvent& e : g.events_since(seen)) out.push_back(e.type + " " + e.value);
        seen = g.event_total();
        return out;
    }
    std::optional<std::string> saved(const char* key) { return g.save().read_raw("score_section", key); }
};

TEST_F(AchievementsTest, AStopPostsTheMilestoneItReachesAndMarksEveryCount) {
    const std::vector<int> milestones = {1, 3, 5, 7, 10, 15, 20, 30};
    for (int n = 1; n <= 31; ++n) {
        g.st.specials = n;
        g.st.max_specials = n;
        do_achievements(g);
        const bool milestone = std::find(milestones.begin(), milestones.end(), n) != milestones.end();
        EXPECT_EQ(new_events(), milestone ? std::vector<std::string>{"achievement ACH_SPECIALS_" + std::to_string(n)}
                                          : std::vector<std::string>{})
            << n;
        EXPECT_EQ(saved("checked_specials"), std::to_string(n)) << n;
    }
}

TEST_F(AchievementsTest, AWonBossPostsItsOwnAchievementOnlyAsTheFurthestEntry) {
    struct Case { int current_mission; const char* posted; };
    const std::vector<Case> cases = {
        {10, "ACH_BOSS_10"}, {21, "ACH_BOSS_21"}, {32, "ACH_BOSS_32"}, {43, "ACH_BOSS_43"},
        {54, "ACH_BOSS_54"}, {65, "ACH_BOSS_65"}, {76, "ACH_BOSS_76"},
        // An earlier boss beaten again: the progress lies beyond it.
        {11, nullptr}, {40, nullptr}, {77, nullptr},
    };
    for (const Case& c : cases) {
        g.st.current_mission = c.current_mission;
        do_achievements_missions(g);
        EXPECT_EQ(new_events(), c.posted ? std::vector<std::string>{std::string("achievement ") + c.posted}
                                         : std::vector<std::string>{})
            << c.current_mission;
        EXPECT_EQ(saved("checked_missions"), std::to_string(c.current_mission));
    }
}

TEST_F(AchievementsTest, CatchUpsPostWhatWasMissedBossesFirst) {
    struct Case {
        double max_specials, current_mission;
        const char* checked_specials;   // stored before, nullptr for none (read as 1)
        const char* checked_missions;
        std::vector<std::string> posted;
        const char* specials_after;
        const char* missions_after;
    };
    const std::vector<Case> cases = {
        // Equal counts, or nothing beyond the default 1: nothing.
        {7, 33, "7", "33", {}, "7", "33"},
        {1, 1, nullptr, nullptr, {}, nullptr, nullptr},
        {0, 0, nullptr, nullptr, {}, nullptr, nullptr},
        // Behind: every boss below the progress, every milestone up to the most specials.
        {7, 33, nullptr, nullptr,
         {"ACH_BOSS_10", "ACH_BOSS_21", "ACH_BOSS_32", "ACH_SPECIALS_1", "ACH_SPECIALS_3", "ACH_SPECIALS_5",
          "ACH_SPECIALS_7"},
         "7", "33"},
        // The boss just won as the furthest entry is posted again once the progress is past it.
        {3, 11, "3", "10", {"ACH_BOSS_10"}, "3", "11"},
        {30, 77, "29", "76",
         {"ACH_BOSS_10", "ACH_BOSS_21", "ACH_BOSS_32", "ACH_BOSS_43", "ACH_BOSS_54", "ACH_BOSS_65", "ACH_BOSS_76",
          "ACH_SPECIALS_1", "ACH_SPECIALS_3", "ACH_SPECIALS_5", "ACH_SPECIALS_7", "ACH_SPECIALS_10",
          "ACH_SPECIALS_15", "ACH_SPECIALS_20", "ACH_SPECIALS_30"},
         "30", "77"},
    };
    for (const Case& c : cases) {
        test::HeadlessGame fresh("catch-up");
        Game& fg = *fresh.game;
        fresh.services.available = true;
        fg.st.max_specials = c.max_specials;
        fg.st.current_mission = c.current_mission;
        if (c.checked_specials) fg.save().write("score_section", "checked_specials", std::stod(c.checked_specials));
        if (c.checked_missions) fg.save().write("score_section", "checked_missions", std::stod(c.checked_missions));
        do_achievements_missions_check(fg);
        do_achievements_check(fg);
        std::vector<std::string> posted;
        for (const auto& e : fg.events_since(0)) posted.push_back(e.value);
        EXPECT_EQ(posted, c.posted) << c.max_specials << " " << c.current_mission;
        const auto s = fg.save().read_raw("score_section", "checked_specials");
        const auto m = fg.save().read_raw("score_section", "checked_missions");
        EXPECT_EQ(s, c.specials_after ? std::optional<std::string>(c.specials_after) : std::nullopt);
        EXPECT_EQ(m, c.missions_after ? std::optional<std::string>(c.missions_after) : std::nullopt);
    }
}

TEST_F(AchievementsTest, AnUnavailableServiceGetsNothingAndNothingIsMarked) {
    h.services.available = false;
    g.st.specials = g.st.max_specials = 5;
    g.st.current_mission = 33;
    do_achievements(g);
    do_achievements_missions(g);
    do_achievements_missions_check(g);
    do_achievements_check(g);
    do_leaderboards(g);
    open_leaderboards(g);
    open_achievements(g);
    EXPECT_EQ(new_events(), std::vector<std::string>{});
    EXPECT_EQ(saved("checked_specials"), std::nullopt);
    EXPECT_EQ(saved("checked_missions"), std::nullopt);
}

TEST_F(AchievementsTest, TheCampaignBoardCarriesTheMissionNumberOrTheBossJustBeaten) {
    struct Case { int current_mission; double posted; };
    const std::vector<Case> cases = {
        {0, -1},     // the first story entry: nothing beaten yet, nothing posted
        {1, 1}, {10, 10}, {12, 11},
        {11, 10},    // the story after LENALPHA: the boss, mission 10
        {22, 20},    // after STEELO, whose mission number is 20
        {76, 70},
        {77, 70},    // the end, after GOROMEGA: the last boss is posted
    };
    for (const Case& c : cases) {
        g.st.current_mission = c.current_mission;
        EXPECT_EQ(campaign_board_value(g), c.posted) << c.current_mission;
        g.st.mission_toggled = 1;
        do_leaderboards(g);
        EXPECT_EQ(new_events(), c.posted < 0 ? std::vector<std::string>{}
                                             : std::vector<std::string>{"leaderboard LB_CAMPAIGN " +
                                                                        std::to_string(static_cast<int>(c.posted))})
            << c.current_mission;
    }
}

// The local service's file cannot be written: the service is unavailable from that post on,
// so the game marks nothing as reported, and a later launch that can write catches it up.
TEST(AchievementsOnTheDesktop, APostTheServiceCouldNotKeepIsNotMarkedAndIsCaughtUpLater) {
    test::TempDir temp("unkept");
    TtfMetrics metrics(VELMORA_FONT_DIR);
    HeadlessAudio audio;
    testing::internal::CaptureStderr();
    {
        DesktopServices services(temp.path);
        services.game_service().fault_fn = [](FileStep s) { return s == FileStep::write ? ENOSPC : 0; };
        Game g(Platform{&metrics, &audio, &services}, temp.path);
        g.st.specials = g.st.max_specials = 5;
        ASSERT_TRUE(services.service_available());
        do_achievements(g);
        EXPECT_FALSE(services.service_available());
        EXPECT_EQ(g.save().read_raw("score_section", "checked_specials"), std::nullopt);
        g.st.current_mission = 11;
        do_achievements_missions(g);
        EXPECT_EQ(g.save().read_raw("score_section", "checked_missions"), std::nullopt);
        g.save().write("score_section", "max_specials", 5);
        g.save().write("score_section", "current_mission", 11);
    }
    const std::string err = testing::internal::GetCapturedStderr();
#ifndef __EMSCRIPTEN__   // under node standard error passes the descriptor gtest captures
    EXPECT_NE(err.find("cannot write " + temp.path + "/game_service.ini"), std::string::npos) << err;
#endif
    EXPECT_FALSE(std::filesystem::exists(temp.path + "/game_service.ini"));
    {
        DesktopServices services(temp.path);
        Game g(Platform{&metrics, &audio, &services}, temp.path);
        g.st.max_specials = 5;
        g.st.current_mission = 11;
        do_achievements_missions_check(g);
        do_achievements_check(g);
        EXPECT_EQ(g.save().read_raw("score_section", "checked_specials"), "5");
        EXPECT_EQ(g.save().read_raw("score_section", "checked_missions"), "11");
    }
    EXPECT_EQ(test::read_text(temp.path + "/game_service.ini"),
              "[achievements]\nACH_BOSS_10=1\nACH_SPECIALS_1=1\nACH_SPECIALS_3=1\nACH_SPECIALS_5=1\n");
}

} // namespace
} // namespace vel
