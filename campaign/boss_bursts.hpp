#pragma once
// The boss's own particle system: small white squares that burst from a beaten boss. Drawn
// in front of the elements, as the gem bursts are, and alive while the fight is.
#include "shop/particles.hpp"

namespace vel {

class boss_bursts : public particle_system {
public:
    boss_bursts();
    const char* kind() const override { return "boss_bursts"; }
    int depth() const override { return -20; }
    static constexpr int kParticle4 = 4;
};

// boss_particle_create: the system and `particle4`, once.
void boss_particle_create(Game& g);
// Seven `particle4` at one point: one burst.
void boss_burst(Game& g, double x, double y);
void destroy_boss_particles(Game& g);

} // namespace vel
