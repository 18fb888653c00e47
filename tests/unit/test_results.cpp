// The verdict of the results screen: the rank titles by score, the mission texts, and the
// frame on which the bars and the text are up and the four buttons come.
#include <gtest/gtest.h>
#include <cmath>
#include <regex>
#include <vector>
#include "campaign/table/missions.hpp"
#include "core/buttons.hpp"
#include "core/scaling.hpp"
#include "headless_game.hpp"
#include "results/restart_button.hpp"
#include "results/verdict.hpp"

namespace vel {
namespace {

TEST(RankTable, EveryRowAsThePlayerReadsIt) {
    struct Row { const char* title; double lower, upper; };
    const Row rows[kRankCount] = {
        {"Blinkin", 0, 1},           {"Storm#Trooper", 2, 5},        {"One Glass#Too Many", 6, 8},
        {"Average#Human", 9, 15},    {"Hotshot", 16, 20},            {"Wild West#Hero", 21, 25},
        {"Sniper", 26, 30},          {"Force#User", 31, 35},         {"Force#Master", 36, 40},
        {"Inconceivable!", 41, 50},  {"Hacked#the Matrix", 51, 60},  {"Wow#Just... Wow", 61, 70},
        {"The Emperor of#Velmora", 71, 80},
    };
    RankTable t;
    fill_rank_table(t);
    for (int i = 0; i < kRankCount - 1; ++i) {
        EXPECT_EQ(t.verdict_name[i], rows[i].title) << i;
        EXPECT_EQ(t.verdict_lower_limit[i], rows[i].lower) << i;
        EXPECT_EQ(t.verdict_upper_limit[i], rows[i].upper) << i;
    }
    // The last title carries a contact number of 13 digits.
    EXPECT_TRUE(std::regex_match(t.verdict_name[13], std::regex("Just Call Me#[0-9]{13}"))) << t.verdict_name[13];
    EXPECT_EQ(t.verdict_lower_limit[13], 81);
    EXPECT_EQ(t.verdict_upper_limit[13], 1000);
}

TEST(RankTable, AScoreOnAnUpperLimitTakesThatRow) {
    RankTable t;
    fill_rank_table(t);
    struct Case { double score; int rank; };
    const std::vector<Case> cases = {
        {0, 0},   {1, 0},   {2, 1},   {5, 1},   {6, 2},   {8, 2},   {9, 3},    {15, 3},
        {16, 4},  {20, 4},  {21, 5},  {25, 5},  {26, 6},  {30, 6},  {31, 7},   {35, 7},
        {36, 8},  {40, 8},  {41, 9},  {50, 9},  {51, 10}, {60, 10}, {61, 11},  {70, 11},
        {71, 12}, {80, 12}, {81, 13}, {999, 13}, {1000, 13},
        // Beyond the table's last upper limit the last title stays.
        {1001, 13}, {250000, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_rank(t, c.score), c.rank) << "score " << c.score;
}

struct VerdictTest : ::testing::Test {
    test::HeadlessGame h{"verdict"};
    Game& g = *h.game;
    void SetUp() override {
        do_scaling(g);
        prepare_missions(g.st);
        g.st.button_increment = 40;
    }
    int drawn(const std::string& text) {
        int n = 0;
        for (const auto& t : g.draw.texts()) n += t.text == text;
        return n;
    }
    // Runs frames until the buttons come; the number of frames that took.
    int frames_to_buttons(verdict* v) {
        for (int f = 1; f <= 200; ++f) {
            h.frames(1);
            if (g.exists<restart_button>()) {
                EXPECT_EQ(v->fade.mode, 3);
                EXPECT_TRUE(level_is(v->fade.level, 1));
                EXPECT_EQ(v->line_width, v->line_width_req);
                return f;
            }
        }
        return -1;
    }
};

TEST_F(VerdictTest, ClassicScoresReadTheirRank) {
    struct Case { double score; const char* text; };
    for (const Case& c : {Case{0, "Blinkin"}, Case{20, "Hotshot"}, Case{81, "Just Call Me#5550100133742"},
                          Case{1500, "Just Call Me#5550100133742"}}) {
        g.st.current_score = c.score;
        verdict* v = g.create<verdict>(0, 0);
        EXPECT_EQ(v->text, c.text) << c.score;
        h.frames(1);
        EXPECT_EQ(drawn(c.text), 1) << c.score;
        v->destroy();
        h.frames(1);
    }
}

TEST_F(VerdictTest, MissionTextsReplaceTheRank) {
    g.st.mission_toggled = 1;
    struct Case { int entry; double left; const char* text; };
    const std::vector<Case> cases = {
        {4, 0, "Mission  4#accomplished"},
        {12, 0, "Mission  11#accomplished"},   // the label, not the place in the table
        {21, 0, "Mission  20#accomplished"},   // a boss shows its own number
        {76, 0, "Mission  70#accomplished"},
        {4, 3, "Mission#failed"},
        {21, 12, "Mission#failed"},
        // What is left of a target may be any score; it picks no rank title.
        {19, 85, "Mission#failed"},
    };
    for (const Case& c : cases) {
        g.st.selected_mission = c.entry;
        g.st.current_score = c.left;
        verdict* v = g.create<verdict>(0, 0);
        EXPECT_EQ(v->text, c.text) << c.entry;
        EXPECT_EQ(v->mission_index, g.st.mission_index[c.entry]);
        // The bars grow to the longer of the two lines.
        const std::string text = c.text;
        const std::string first = text.substr(0, text.find('#')), second = text.substr(text.find('#') + 1);
        EXPECT_DOUBLE_EQ(v->line_width_req, std::max(g.metrics().width(Font::usual_font, first),
                                                     g.metrics().width(Font::usual_font, second)))
            << c.entry;
        h.frames(1);
        EXPECT_EQ(drawn(c.text), 1) << c.entry;
        v->destroy();
        h.frames(1);
    }
}

TEST_F(VerdictTest, ANarrowTitleIsUpWithItsFadeAWideOneWithItsBars) {
    // Every title is wider than 125 units in this font; the three forced widths show the
    // bound where the fade, not the bars, decides.
    struct Case { double score; double forced_width; };
    for (const Case& c : {Case{0, 0}, Case{26, 0}, Case{50, 0}, Case{81, 0}, Case{3, 100}, Case{3, 125},
                          Case{3, 126}}) {
        test::HeadlessGame fresh("verdict-frames");
        Game& fg = *fresh.game;
        do_scaling(fg);
        fg.st.current_score = c.score;
        verdict* v = fg.create<verdict>(0, 0);
        if (c.forced_width > 0) v->line_width_req = c.forced_width;
        const int expected = std::max(5, static_cast<int>(std::ceil(v->line_width_req / 25)));
        int took = -1;
        for (int f = 1; f <= 200 && took < 0; ++f) {
            fresh.frames(1);
            if (fg.exists<restart_button>()) took = f;
        }
        EXPECT_EQ(took, expected) << v->text << " is " << v->line_width_req << " wide";
    }
}

TEST_F(VerdictTest, TheFourButtonsComeOnceInTheirOrder) {
    g.st.current_score = 7;
    verdict* v = g.create<verdict>(0, 0);
    ASSERT_GT(frames_to_buttons(v), 0);
    h.frames(60);
    std::vector<std::string> kinds;
    for (auto* b : g.all<ButtonBase>()) kinds.push_back(b->kind());
    EXPECT_EQ(kinds, (std::vector<std::string>{"restart_button", "highscore_button", "achievements_button",
                                               "share_button"}));
    // Row 1 above the main button, the left edge of column 0 on the main button's.
    const restart_button* r = g.find<restart_button>();
    const double lw = sheet_w(assets::lesser_button_sprite), lh = sheet_h(assets::lesser_button_sprite);
    int column = 0;
    for (auto* b : g.all<icon_button>()) {
        EXPECT_DOUBLE_EQ(b->x, r->x + column * (lw + 10)) << b->kind();
        EXPECT_DOUBLE_EQ(b->y, r->y - lh - 10) << b->kind();
        EXPECT_DOUBLE_EQ(b->h, r->h) << b->kind();
        ++column;
    }
}

} // namespace
} // namespace vel
