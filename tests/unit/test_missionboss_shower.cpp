// The "minus" label at the top right: on the map it slides in to just left of the gem count,
// rises to 0.45, stays 30 frames once settled and fades away; in a boss fight it is the "-1"
// of a hit, which comes out from beside the score display's icon, stops at W - 92 and stays
// 70 frames once risen.
#include <gtest/gtest.h>

#include <cmath>
#include "campaign/missionboss_shower.hpp"
#include "campaign/boss.hpp"
#include "core/text.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

class LabelTest : public ::testing::Test {
protected:
    LabelTest() : h("label") {
        h.start();
        h.frames(3);
    }
    const DrawnText* drawn(const std::string& text) const {
        for (const DrawnText& t : h.game->draw.texts())
            if (t.text == text) return &t;
        return nullptr;
    }
    // Frames until the label is gone, at most `max`.
    int frames_until_gone(int max) {
        for (int f = 1; f <= max; ++f) {
            h.frames(1);
            if (!h.game->exists<missionboss_shower>()) return f;
        }
        return -1;
    }
    test::HeadlessGame h;
};

TEST_F(LabelTest, OnTheMapItShowsThePriceLeftOfTheGemCountAndGoes) {
    Game& g = *h.game;
    g.st.hard_currency = 1234;
    g.st.bar_type = 1;
    auto* label = g.create<missionboss_shower>(0, 0);
    label->gem_span = 97;
    g.draw.set_font(Font::small_font);
    const double W = g.st.view_width, target = W - g.draw.text_width("1234") - 46;
    EXPECT_EQ(label->in_fight, 0);
    EXPECT_DOUBLE_EQ(label->target_x, target);

    h.frames(1);
    EXPECT_NEAR(label->fade.level, 0.04, 1e-9);
    EXPECT_NEAR(label->x, W + std::sin(0.07 * M_PI / 2) * (target - W), 1e-9);
    h.frames(11);
    EXPECT_NEAR(label->fade.level, 0.45, 1e-9);   // clamped: 0.44, then 0.45, not 0.48
    EXPECT_EQ(label->rising, 0);
    h.frames(3);                                    // the slide ends on its 15th frame
    EXPECT_DOUBLE_EQ(label->x, target);
    const DrawnText* t = drawn("-97");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font, Font::small_font);
    EXPECT_DOUBLE_EQ(t->x, target);
    EXPECT_DOUBLE_EQ(t->y, 20);
    EXPECT_EQ(t->color, (Color{0, 0, 0}));          // black in bar style 1
    EXPECT_NEAR(t->alpha, 0.45, 1e-9);
    // Settled on frame 15: 30 frames later it starts to fade, 0.04 a frame from 0.45.
    h.frames(29);
    EXPECT_NEAR(label->fade.level, 0.45, 1e-9);
    EXPECT_EQ(frames_until_gone(20), 13);
}

TEST_F(LabelTest, InABossFightItIsTheMinusOneOfAHit) {
    Game& g = *h.game;
    g.st.selected_mission = 10;
    g.st.mission_toggled = 1;
    g.st.current_score = 30;   // Lenalpha's five hits
    g.create<boss>(0, 0);
    auto* label = g.create<missionboss_shower>(0, 0);
    const double W = g.st.view_width;
    EXPECT_EQ(label->in_fight, 1);
    EXPECT_DOUBLE_EQ(label->target_x, W - 92);
    h.frames(15);
    const DrawnText* t = drawn("-1");
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->x, W - 92);
    EXPECT_DOUBLE_EQ(t->y, 25);
    EXPECT_EQ(t->color, (Color{255, 255, 255}));
    // Risen on frame 12, it stays 70 frames (the 50 set at creation start again), then fades.
    h.frames(12 + 70 - 15 - 1);
    EXPECT_NEAR(label->fade.level, 0.45, 1e-9);
    EXPECT_EQ(frames_until_gone(20), 13);
}

} // namespace
} // namespace vel
