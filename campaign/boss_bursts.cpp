#include "campaign/boss_bursts.hpp"

#include "engine/game.hpp"

namespace vel {

boss_bursts::boss_bursts() {
    // particle4: the built-in square, white, at 0.4 of its size and half opacity, speed 9 in
    // any direction, falling by 0.2, not turned, normally blended, for 10 frames.
    ParticleType& t = types[kParticle4];
    t.shape = ParticleType::Shape::square;
    t.size = 0.4;
    t.alpha = 0.5;
    t.speed = 9;
    t.dir_min = 0;
    t.dir_max = 359;
    t.gravity = 0.2;
    t.life = 10;
    t.additive = false;
    has_type[kParticle4] = true;
}

void boss_particle_create(Game& g) {
    if (!g.exists<boss_bursts>()) g.create<boss_bursts>(0, 0);
}

void boss_burst(Game& g, double x, double y) {
    if (auto* s = g.find<boss_bursts>())
        for (int i = 0; i < 7; ++i) s->emit(boss_bursts::kParticle4, x, y);
}

void destroy_boss_particles(Game& g) {
    for (auto* s : g.all<boss_bursts>()) s->destroy();
}

} // namespace vel
