/*
 * Checks the campaign table that prepare_missions writes into a GameState, and the helpers that
 * classify, clamp and convert its values. The table runs in chapters of eleven entries: a story
 * entry at each multiple of 11, then missions, with a boss in the tenth place after it. The
 * fixture fills a new state before each of its tests, which then only read it. The plain tests
 * build their own states, because they overwrite entries or need no table at all.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/table/missions.hpp"

using vel::kMissionCount;

namespace {

class MissionsTest : public testing::Test {
protected:
    void SetUp() override { vel::prepare_missions(st); }
    vel::GameState st;
};

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line, '#')) lines.push_back(line);
    // getline reports no empty piece after a closing '#', so "A#" would pass as one line. Adding
    // it here gives two, and the check for empty lines can then catch a stray separator. An empty
    // text gives no lines.
    if (!text.empty() && text.back() == '#') lines.push_back("");
    return lines;
}

} // namespace

TEST_F(MissionsTest, TypeTotals) {
    std::map<std::string, int> count;
    for (int n = 0; n < kMissionCount; ++n) ++count[st.mission_type[n]];
    const std::map<std::string, int> expected = {
        {"score", 19}, {"survive", 14}, {"specials", 16}, {"3pointers", 10},
        {"2pointers", 4}, {"boss", 7}, {"cutscene", 8},
    };
    // Comparing whole maps also catches a misspelt type, which would appear as an extra key. The
    // seven totals add up to 78 entries.
    EXPECT_EQ(count, expected);
}

TEST_F(MissionsTest, ChaptersOfElevenWithGaplessLabels) {
    int next_label = 1;
    std::string story_labels;
    for (int n = 0; n < kMissionCount; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        const std::string& type = st.mission_type[n];
        // The helpers get only the entry number, so this holds their arithmetic and the type text
        // in the table to the same answer.
        EXPECT_EQ(vel::is_story_entry(n), type == "cutscene");
        EXPECT_EQ(vel::is_boss_entry(n), type == "boss");
        EXPECT_EQ(st.mission_boss[n], type == "boss" ? 1 : 0);
        if (type == "cutscene") {
            story_labels += st.mission_index[n];
            EXPECT_EQ(st.mission_target[n], 0);
            EXPECT_EQ(st.mission_power[n], 0);
            EXPECT_EQ(st.mission_bdecreased[n], 0);
            continue;
        }
        EXPECT_EQ(st.mission_index[n], std::to_string(next_label));
        // One story entry is skipped per chapter begun: entry 12 gives 12 - 1 = 11, and entry 76
        // gives 76 - 6 = 70.
        EXPECT_EQ(st.mission_index[n], std::to_string(n - n / 11));
        ++next_label;
        EXPECT_GT(st.mission_target[n], 0);
        if (type == "boss") {
            // next_label has already moved on, so after the boss labelled 10 it is 11, which
            // leaves 1.
            EXPECT_EQ(next_label % 10, 1) << "a boss closes each ten";
            EXPECT_EQ(st.mission_power[n], 0);
        } else {
            EXPECT_EQ(st.mission_bdecreased[n], 0);
        }
        // The cast is needed because islower is undefined for negative values, which a plain char
        // may hold.
        for (char c : st.mission_name[n]) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(next_label, 71);
    EXPECT_EQ(story_labels, "CCERGORP");
    // -11 and 88 are multiples of 11, and 87 is 11 * 7 + 10, so a remainder test without a range
    // check would accept all three.
    EXPECT_FALSE(vel::is_story_entry(-11));
    EXPECT_FALSE(vel::is_story_entry(88));
    EXPECT_FALSE(vel::is_boss_entry(87));
}

TEST_F(MissionsTest, BossesAndTheirHits) {
    const char* names[] = {"LENALPHA", "STEELO", "KORNATOR", "BRESTAGNATOR", "ANDROIDY", "CYBERDARK", "GOROMEGA"};
    const int hits[] = {5, 7, 8, 7, 5, 7, 5};
    for (int b = 0; b < 7; ++b) {
        // Boss b sits at the end of its chapter: 10 for the first, 76 for the seventh.
        const int n = 11 * b + 10;
        SCOPED_TRACE("boss " + std::string(names[b]));
        EXPECT_EQ(st.mission_name[n], names[b]);
        // Stops the test before a division by zero, whose infinite result would pass the
        // whole-number check below.
        ASSERT_GT(st.mission_bdecreased[n], 0);
        const double h = st.mission_target[n] / st.mission_bdecreased[n];
        // The target must be a whole multiple of the hit size, so that the last hit lands exactly
        // on 0: 30 / 6 is 5 hits, 14 / 2 is 7.
        EXPECT_EQ(h, std::floor(h));
        EXPECT_EQ(h, hits[b]);
    }
}

TEST_F(MissionsTest, TableRows) {
    struct Row { int n; const char* label; const char* name; const char* type; double target, power, hit; };
    const Row rows[] = {
        {1, "1", "BASIC", "score", 5, 20, 0},
        {6, "6", "2048", "score", 20, 48, 0},
        {9, "9", "SINGLE", "specials", 1, 10, 0},
        {10, "10", "LENALPHA", "boss", 30, 0, 6},
        {12, "11", "UNO", "3pointers", 1, 30, 0},
        {20, "19", "ETERNITY", "survive", 33, 99, 0},
        {23, "21", "ANOMALY", "2pointers", 7, 50, 0},
        {38, "35", "SINGULARITY", "3pointers", 1, 0, 0},
        {43, "40", "BRESTAGNATOR", "boss", 14, 0, 2},
        {59, "54", "GOOGOL", "3pointers", 10, 100, 0},
        {62, "57", "SE7EN", "survive", 4, 3, 0},
        {64, "59", "JENNY", "score", 86, 75, 0},
        {75, "69", "SHINNING", "score", 23, 7, 0},
        {76, "70", "GOROMEGA", "boss", 50, 0, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("entry " + std::to_string(r.n));
        EXPECT_EQ(st.mission_index[r.n], r.label);
        EXPECT_EQ(st.mission_name[r.n], r.name);
        EXPECT_EQ(st.mission_type[r.n], r.type);
        EXPECT_EQ(st.mission_target[r.n], r.target);
        EXPECT_EQ(st.mission_power[r.n], r.power);
        EXPECT_EQ(st.mission_bdecreased[r.n], r.hit);
    }
}

TEST_F(MissionsTest, StoryTextsFitTheScreen) {
    // Entry number to the number of '#'-separated lines. A reworded story that wraps differently
    // needs its count changed here too.
    const std::map<int, size_t> line_count = {{0, 3}, {11, 4}, {22, 4}, {33, 5}, {44, 5}, {55, 7}, {66, 4}, {77, 8}};
    for (const auto& [n, lines_wanted] : line_count) {
        SCOPED_TRACE("story entry " + std::to_string(n));
        const std::vector<std::string> lines = split_lines(st.mission_name[n]);
        EXPECT_EQ(lines.size(), lines_wanted);
        bool has_lower = false;
        // has_lower gathers over the whole entry: one small letter is enough for the first three
        // stories, while a single one fails any later story.
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty());
            EXPECT_LE(line.size(), 24u) << line;
            for (char c : line) has_lower = has_lower || std::islower(static_cast<unsigned char>(c));
        }
        EXPECT_EQ(has_lower, n < 33) << "the first three are in mixed case, the rest in capitals";
    }
}

TEST(Missions, PreparingAgainWritesTheSameTable) {
    auto fresh = std::make_unique<vel::GameState>();
    vel::prepare_missions(*fresh);
    auto st = std::make_unique<vel::GameState>();
    for (int n = 0; n < kMissionCount; ++n) {
        // Every field starts out wrong, so one that prepare_missions skipped would still differ
        // from the fresh table. The second call shows that nothing is appended or added up.
        st->mission_name[n] = st->mission_index[n] = st->mission_type[n] = "junk";
        st->mission_target[n] = st->mission_power[n] = st->mission_boss[n] = st->mission_bdecreased[n] = -9;
    }
    vel::prepare_missions(*st);
    vel::prepare_missions(*st);
    for (int n = 0; n < kMissionCount; ++n) {
        SCOPED_TRACE("entry " + std::to_string(n));
        EXPECT_EQ(st->mission_name[n], fresh->mission_name[n]);
        EXPECT_EQ(st->mission_index[n], fresh->mission_index[n]);
        EXPECT_EQ(st->mission_type[n], fresh->mission_type[n]);
        EXPECT_EQ(st->mission_target[n], fresh->mission_target[n]);
        EXPECT_EQ(st->mission_power[n], fresh->mission_power[n]);
        EXPECT_EQ(st->mission_boss[n], fresh->mission_boss[n]);
        EXPECT_EQ(st->mission_bdecreased[n], fresh->mission_bdecreased[n]);
    }
}

TEST(Missions, ClampMissionKeepsAnyStoredValueInsideTheTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double in; int out; };
    // Fractions are cut off, not rounded: 76.999 gives 76. The limits have to be applied while the
    // value is still a double, since converting NaN, an infinity or 1e300 to int is undefined. NaN
    // fails every ordered comparison and must still end at 0.
    const Case cases[] = {
        {0, 0}, {12, 12}, {77, 77}, {12.7, 12}, {76.999, 76}, {77.5, 77}, {78, 77}, {5000, 77},
        {1e300, 77}, {inf, 77}, {-3, 0}, {-0.5, 0}, {-inf, 0}, {nan, 0}, {0.4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vel::clamp_mission(c.in), c.out) << c.in;
}

TEST(Missions, AnAmountInStepsIsInHitsForABossWithAHitSizeOnly) {
    // The map, the play screen's display and the results' counters all count a boss in hits;
    // a boss entry with no hit size (only a script can make one) counts whole, never as inf.
    auto st = std::make_unique<vel::GameState>();
    struct Case { double boss, hit, amount, steps; };
    // Steps are not rounded, so 26 at 4 a hit stays 6.5. The boss flag decides, not the hit size
    // alone: with the flag at 0, 28 stays 28 despite a hit size of 4.
    const Case cases[] = {{1, 4, 28, 7}, {1, 4, 26, 6.5}, {1, 0, 28, 28}, {0, 4, 28, 28}, {1, 2, 0, 0}};
    for (const Case& c : cases) {
        // Both fields that matter are set anew for each case, so the table need not be prepared
        // first.
        st->mission_boss[10] = c.boss;
        st->mission_bdecreased[10] = c.hit;
        EXPECT_EQ(vel::in_steps(*st, 10, c.amount), c.steps) << c.boss << " " << c.hit << " " << c.amount;
    }
}
