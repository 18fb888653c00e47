/*
 * Launches images or squares at an angle picked within their type's range and moves them frame by
 * frame until their life runs out. The constructor fills the table of types that emitting, moving
 * and drawing look up by number. The free functions find the layer through the game, so their
 * callers hold no pointer to it.
 */
#include "shop/particles.hpp"

#include <cmath>
#include "engine/game.hpp"

namespace vel {

diamond_bursts::diamond_bursts() {
    using assets::gem_particle;
    using assets::target_particle;
    //                 sheet            speed  directions   gravity fades  turns  life
    types[1] = {gem_particle, 30, 70, 84, 2, true, false, 60};
    types[2] = {gem_particle, 30, 85, 95, 2, true, false, 60};
    types[3] = {gem_particle, 30, 99, 112, 2, true, false, 60};
    types[5] = {target_particle, 40, 64, 67, 3, false, true, 40};
    types[6] = {target_particle, 45, 85, 95, 3, false, false, 70};
    types[7] = {target_particle, 35, 114, 117, 3, false, true, 40};
    // Slots 0 and 4 stay unmarked, so emit() ignores them; a type filled in without its mark here
    // would never fly.
    for (int t : {1, 2, 3, 5, 6, 7}) has_type[t] = true;
}

void particle_system::emit(int type, double px, double py) {
    if (type < 0 || type >= kTypes || !has_type[type]) return;
    const ParticleType& t = types[type];
    const double dir = (t.dir_min + (t.dir_max - t.dir_min) * g().rng.real()) * M_PI / 180.0;
    // Screen y grows downward, hence the minus on the sine: 90 degrees gives a negative vy and the
    // particle climbs.
    particles.push_back({type, px, py, t.speed * std::cos(dir), -t.speed * std::sin(dir), 0});
    count_ = static_cast<int>(particles.size());
}

void particle_system::on_update() {
    for (auto& p : particles) {
        p.x += p.vx;
        p.y += p.vy;
        // Gravity acts after the move, so the first step is at full launch speed: straight up at
        // 30 with gravity 2, the steps 30, 28 and so on to 2 climb 240 units in 15 frames.
        p.vy += types[p.type].gravity;
        ++p.age;
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= types[p.type].life; });
    count_ = static_cast<int>(particles.size());
}

void particle_system::on_draw() {
    Draw& d = g().draw;
    for (const auto& p : particles) {
        const ParticleType& t = types[p.type];
        const double alpha = t.fades ? t.alpha * (1.0 - static_cast<double>(p.age) / t.life) : t.alpha;
        d.set_additive(t.additive);
        if (t.shape == ParticleType::Shape::square) {
            // A square centred on the particle, not turned.
            const double half = kSquareParticleSide * t.size * 0.5;
            d.set_color(t.color);
            d.set_alpha(alpha);
            d.rect(p.x - half, p.y - half, p.x + half, p.y + half);
        } else {
            const double angle = t.turns ? std::atan2(-p.vy, p.vx) * 180.0 / M_PI : 0.0;
            d.sprite(t.sheet, 0, p.x, p.y, t.size, t.size, angle, alpha);
        }
    }
    // Put back to normal, or the last particle's blending and alpha would carry over to what is
    // drawn next.
    d.set_additive(false);
    d.set_alpha(1);
}

void create_particle_layer(Game& g) { g.create<diamond_bursts>(0, 0); }

void destroy_particle_layer(Game& g) {
    for (auto* s : g.all<diamond_bursts>()) s->destroy();
}

void emit_particle(Game& g, int type, double x, double y) {
    if (auto* s = g.find<diamond_bursts>()) s->emit(type, x, y);
}

void create_target_particles(Game& g, double x, double y, double target_number) {
    const double cx = x + assets::sheet_info(assets::button_sprite).width * 0.5;
    const double cy = y + assets::sheet_info(assets::button_sprite).height * 0.5;
    if (target_number == 1) {
        emit_particle(g, 6, cx, cy);
    } else if (target_number == 2) {
        emit_particle(g, 5, cx + 50, cy);
        emit_particle(g, 7, cx - 50, cy);
    } else if (target_number == 3) {
        emit_particle(g, 5, cx + 50, cy);
        emit_particle(g, 6, cx, cy);
        emit_particle(g, 7, cx - 50, cy);
    } else {
        // Other numbers leave before the sound, so nothing flies and nothing is heard.
        return;
    }
    g.play("fast_whoosh");
}

} // namespace vel
