#include "shop/particles.hpp"

namespace vel {

void create_particle_layer(Game&) {}
void destroy_particle_layer(Game&) {}

} // namespace vel
