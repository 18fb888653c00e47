// Gem bursts and target points: each type flies at its speed, inside its fan of directions,
// falls under its gravity, fades (or not) and lives its frames; the NEXT button's target
// points come out by the table; discarding the layer twice is harmless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "assets/assets.hpp"
#include "headless_game.hpp"
#include "shop/particles.hpp"

namespace vel {
namespace {

struct TypeRow {
    int type;
    int sheet;
    double speed, dir_min, dir_max, gravity;
    bool fades, turns;
    int life;
};

const TypeRow kTypes[] = {
    {1, assets::gem_particle, 30, 70, 84, 2, true, false, 60},
    {2, assets::gem_particle, 30, 85, 95, 2, true, false, 60},
    {3, assets::gem_particle, 30, 99, 112, 2, true, false, 60},
    {5, assets::target_particle, 40, 64, 67, 3, false, true, 40},
    {6, assets::target_particle, 45, 85, 95, 3, false, false, 70},
    {7, assets::target_particle, 35, 114, 117, 3, false, true, 40},
};

double degrees(double vx, double vy) { return std::atan2(-vy, vx) * 180.0 / M_PI; }

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : h("particles") {
        h.start();
        h.frames(3);
        // The play screen's controller made the layer; start from an empty one.
        layer = h.game->find<diamond_bursts>();
    }
    test::HeadlessGame h;
    diamond_bursts* layer = nullptr;
};

TEST_F(ParticleTest, EachTypeFliesFallsFadesAndDiesByItsRow) {
    ASSERT_NE(layer, nullptr);
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE("particle" + std::to_string(row.type));
        layer->particles.clear();
        for (int i = 0; i < 300; ++i) layer->emit(row.type, 360, 640);
        ASSERT_EQ(layer->particles.size(), 300u);
        double lo = 360, hi = -360;
        for (const Particle& p : layer->particles) {
            EXPECT_NEAR(std::hypot(p.vx, p.vy), row.speed, 1e-9);
            const double d = degrees(p.vx, p.vy);
            EXPECT_GE(d, row.dir_min - 1e-9);
            EXPECT_LE(d, row.dir_max + 1e-9);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // Uniform over the fan: 300 draws come close to both ends.
        const double span = row.dir_max - row.dir_min;
        EXPECT_LT(lo, row.dir_min + span * 0.1);
        EXPECT_GT(hi, row.dir_max - span * 0.1);

        const Particle before = layer->particles.front();
        h.frames(1);
        const Particle& after = layer->particles.front();
        EXPECT_NEAR(after.x, before.x + before.vx, 1e-9);
        EXPECT_NEAR(after.y, before.y + before.vy, 1e-9);
        EXPECT_NEAR(after.vy, before.vy + row.gravity, 1e-9);   // gravity pulls down the screen
        EXPECT_NEAR(after.vx, before.vx, 1e-9);

        // What was drawn this frame: the type's image, untinted, additive, faded by age or not,
        // turned along the path or not.
        int drawn = 0;
        for (const DrawCmd& c : h.game->draw.list().cmds) {
            if (c.type != DrawCmd::Type::Sprite || c.sheet != row.sheet || !c.additive) continue;
            ++drawn;
            EXPECT_EQ(c.frame, 0);
            EXPECT_NEAR(c.alpha, row.fades ? 1.0 - 1.0 / row.life : 1.0, 1e-9);
            if (!row.turns) { EXPECT_EQ(c.angle, 0); }
        }
        EXPECT_EQ(drawn, 300);
        if (row.turns) {
            const DrawCmd& first = *std::find_if(h.game->draw.list().cmds.begin(), h.game->draw.list().cmds.end(),
                                                 [&](const DrawCmd& c) { return c.type == DrawCmd::Type::Sprite && c.sheet == row.sheet; });
            EXPECT_NEAR(first.angle, degrees(after.vx, after.vy), 1e-6);
        }

        h.frames(row.life - 2);
        EXPECT_EQ(layer->particles.size(), 300u) << "still in flight one frame before the end of life";
        h.frames(1);
        EXPECT_TRUE(layer->particles.empty());
    }
}

TEST_F(ParticleTest, TargetPointsFromTheNextButtonByTargetNumber) {
    ASSERT_NE(layer, nullptr);
    const double x = 220, y = 1085;
    const double cx = x + assets::sheet_info(assets::button_sprite).width / 2;
    const double cy = y + assets::sheet_info(assets::button_sprite).height / 2;
    struct Case {
        double target_number;
        std::vector<std::pair<int, double>> expected;   // type and x offset from the centre
    };
    const Case cases[] = {
        {0, {}},
        {1, {{6, 0}}},
        {2, {{5, 50}, {7, -50}}},
        {3, {{5, 50}, {6, 0}, {7, -50}}},
        {4, {}},
        {-1, {}},
        {2.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target_number " + std::to_string(c.target_number));
        layer->particles.clear();
        const int whooshes = h.game->sound_count("fast_whoosh");
        create_target_particles(*h.game, x, y, c.target_number);
        ASSERT_EQ(layer->particles.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(layer->particles[i].type, c.expected[i].first);
            EXPECT_DOUBLE_EQ(layer->particles[i].x, cx + c.expected[i].second);
            EXPECT_DOUBLE_EQ(layer->particles[i].y, cy);
        }
        EXPECT_EQ(h.game->sound_count("fast_whoosh") - whooshes, c.expected.empty() ? 0 : 1);
    }
}

TEST_F(ParticleTest, DiscardingTheLayerTwiceIsHarmlessAndEmittingAfterwardsDoesNothing) {
    ASSERT_NE(layer, nullptr);
    layer->emit(1, 100, 100);
    destroy_particle_layer(*h.game);
    destroy_particle_layer(*h.game);
    h.frames(1);
    EXPECT_EQ(h.game->count_kind("diamond_bursts"), 0);
    emit_particle(*h.game, 1, 100, 100);
    create_target_particles(*h.game, 0, 0, 3);
    h.frames(1);
    EXPECT_EQ(h.game->count_kind("diamond_bursts"), 0);
}

} // namespace
} // namespace vel
