// The score display in the top right corner: the gauge empties in thirds of the starting
// energy, a three-digit energy stands further right in a mission, a boss shows its hits and
// no energy row, and the display stays hidden on the title screen until GO.
#include <gtest/gtest.h>

#include <set>
#include "assets/assets.hpp"
#include "core/text.hpp"
#include "headless_game.hpp"
#include "turn/score_controller.hpp"

namespace vel {
namespace {

TEST(Whole, NumbersAreWrittenAsWholeNumbers) {
    // Cut towards zero, never "-0", and as long as the number is.
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {3.9, "3"}, {-0.4, "0"}, {-0.0, "0"}, {-2.7, "-2"}, {100, "100"},
        {239.99, "239"}, {9007199254740993.0, "9007199254740992"}, {1e20, "100000000000000000000"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(whole(v), text) << v;
}

class ScoreDisplayTest : public ::testing::Test {
protected:
    ScoreDisplayTest() : h("score-display") {
        h.start();
        h.frames(3);
        sc = h.game->find<score_controller>();
    }
    // Draws one frame with this energy and returns the gauge frames drawn on the energy row.
    std::set<int> gauge(double gap) {
        h.game->st.gap = gap;
        h.frames(1);
        std::set<int> frames;
        for (const DrawCmd& c : h.game->draw.list().cmds)
            if (c.type == DrawCmd::Type::Sprite && c.sheet == assets::chalice_sprite && c.y1 == 47) frames.insert(c.frame);
        return frames;
    }
    const DrawnText* text_at_y(double y) const {
        for (const DrawnText& t : h.game->draw.texts())
            if (t.y == y && t.font == Font::small_font) return &t;
        return nullptr;
    }
    test::HeadlessGame h;
    score_controller* sc = nullptr;
};

TEST_F(ScoreDisplayTest, TheGaugeEmptiesInThirdsOfTheStartingEnergy) {
    ASSERT_NE(sc, nullptr);
    struct Case { double gap_initial, gap; int frame; };
    const Case cases[] = {
        // classic: 30 in thirds of 10
        {30, 30, 9}, {30, 20, 9}, {30, 19, 10}, {30, 10, 10}, {30, 9, 11}, {30, 1, 11}, {30, 0, 12},
        // a mission of power 5: thirds of 1
        {5, 5, 9}, {5, 4, 9}, {5, 3, 10}, {5, 2, 11}, {5, 1, 11}, {5, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap) + " of " + std::to_string(c.gap_initial));
        h.game->st.gap_initial = c.gap_initial;
        sc->gap_segment = std::trunc(c.gap_initial / 3);
        EXPECT_EQ(gauge(c.gap), std::set<int>{c.frame});
    }
}

TEST_F(ScoreDisplayTest, AThreeDigitEnergyStandsFurtherRightOnlyInAMission) {
    ASSERT_NE(sc, nullptr);
    const double vw = h.game->st.view_width;
    h.game->st.gap_initial = 100;
    sc->gap_segment = 33;
    h.game->st.mission_toggled = 1;
    h.game->st.selected_mission = 1;
    h.game->st.mission_boss[1] = 0;
    gauge(100);
    ASSERT_NE(text_at_y(63), nullptr);
    EXPECT_EQ(text_at_y(63)->x, vw - 1);
    gauge(99);
    EXPECT_EQ(text_at_y(63)->x, vw - 10);
    h.game->st.mission_toggled = 0;
    gauge(100);
    EXPECT_EQ(text_at_y(63)->x, vw - 10);
}

TEST_F(ScoreDisplayTest, ABossShowsItsHitsLeftAndNoEnergyRow) {
    ASSERT_NE(sc, nullptr);
    GameState& st = h.game->st;
    st.mission_toggled = 1;
    st.selected_mission = 7;
    st.mission_boss[7] = 1;
    st.mission_bdecreased[7] = 4;
    st.current_score = 28;
    EXPECT_TRUE(gauge(30).empty());
    ASSERT_NE(text_at_y(25), nullptr);
    EXPECT_EQ(text_at_y(25)->text, "7");
    EXPECT_EQ(text_at_y(63), nullptr);
    st.current_score = 24;
    gauge(30);
    EXPECT_EQ(text_at_y(25)->text, "6");
}

TEST_F(ScoreDisplayTest, HiddenOnTheTitleScreenThenFadesInOverEightFrames) {
    ASSERT_NE(sc, nullptr);
    h.frames(600);
    EXPECT_EQ(sc->fade.level, 0);
    // GO: the start button fades out, and its removal tells the display to fade in.
    auto* go = h.game->find_kind("start_button");
    ASSERT_NE(go, nullptr);
    const double cx = go->x + go->w / 2, cy = go->y + go->h / 2;
    h.game->queue({InputEvent::Type::Press, cx, cy});
    h.frames(1);
    h.game->queue({InputEvent::Type::Release, cx, cy});
    int frames = 0;
    while (sc->fade.level == 0 && frames < 100) { h.frames(1); ++frames; }
    ASSERT_LT(frames, 100);
    int rising = 1;
    while (sc->fade.level < 1 && rising < 20) { h.frames(1); ++rising; }
    EXPECT_EQ(rising, 8);
}

} // namespace
} // namespace vel
