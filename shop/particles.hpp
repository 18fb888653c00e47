#pragma once
// Particle systems: bursts of images or shapes that fly out and fall back under gravity.
// The gem bursts, `diamond_bursts`, with six types, live while the play screen is shown; a
// boss fight adds a system of its own (campaign/boss_bursts.hpp).
#include <vector>
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class Game;

// The side of the platform's built-in square particle at size 1.
constexpr double kSquareParticleSide = 64;

struct ParticleType {
    int sheet = 0;                     // the image, for an image particle
    double speed = 0;
    double dir_min = 0, dir_max = 0;   // degrees, counter-clockwise from the positive x axis
    double gravity = 0;                // units per frame per frame, straight down
    bool fades = false;                // alpha from `alpha` at birth to 0 at the end of life
    bool turns = false;                // the image turned to the direction of motion
    int life = 0;                      // frames
    enum class Shape { image, square } shape = Shape::image;
    double size = 1;                   // scale of the image or the shape
    double alpha = 1;                  // at birth
    bool additive = true;              // additive blending; normal when false
    Color color{255, 255, 255};        // a shape's colour (images are drawn untinted)
};

struct Particle {
    int type;
    double x, y, vx, vy;
    int age;
};

// A system: its types by number (1 to 7), its particles in flight, moved and drawn every frame.
class particle_system : public Element {
public:
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { v.field("particles", count_); }

    void emit(int type, double x, double y);
    static constexpr int kTypes = 8;
    ParticleType types[kTypes];
    bool has_type[kTypes] = {};
    std::vector<Particle> particles;

private:
    int count_ = 0;
};

// The gem bursts, drawn at depth -20 in front of every element behind it.
class diamond_bursts : public particle_system {
public:
    diamond_bursts();
    const char* kind() const override { return "diamond_bursts"; }
    int depth() const override { return -20; }
};

void create_particle_layer(Game& g);     // diamond_particle_create
void destroy_particle_layer(Game& g);    // destroy_particles: a second call does nothing
void emit_particle(Game& g, int type, double x, double y);
// Target points from the NEXT button at (x, y), for `target_number` of 1 to 3.
void create_target_particles(Game& g, double x, double y, double target_number);

} // namespace vel
