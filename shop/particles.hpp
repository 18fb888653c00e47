#pragma once
namespace vel {
class Game;
// The particle system of gem bursts and its particle types, made at the start of every run
// and let go when the play screen ends.
void create_particle_layer(Game& g);
void destroy_particle_layer(Game& g);
}
