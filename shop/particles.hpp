#pragma once
// Gem bursts: one particle system, `diamond_bursts`, and six particle types. The system
// lives while the play screen is shown.
#include <vector>
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class Game;

struct ParticleType {
    int sheet = 0;
    double speed = 0;
    double dir_min = 0, dir_max = 0;   // degrees, counter-clockwise from the positive x axis
    double gravity = 0;                // units per frame per frame, straight down
    bool fades = false;                // alpha from 1 at birth to 0 at the end of life
    bool turns = false;                // the image turned to the direction of motion
    int life = 0;                      // frames
};

struct Particle {
    int type;
    double x, y, vx, vy;
    int age;
};

// The system, drawn at depth -20 in front of every element behind it.
class diamond_bursts : public Element {
public:
    diamond_bursts();
    const char* kind() const override { return "diamond_bursts"; }
    int depth() const override { return -20; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { v.field("particles", count_); }

    void emit(int type, double x, double y);
    // Types by their number: 1, 2, 3, 5, 6, 7.
    ParticleType types[8];
    bool has_type[8] = {};
    std::vector<Particle> particles;

private:
    int count_ = 0;
};

void create_particle_layer(Game& g);     // diamond_particle_create
void destroy_particle_layer(Game& g);    // destroy_particles: a second call does nothing
void emit_particle(Game& g, int type, double x, double y);
// Target points from the NEXT button at (x, y), for `target_number` of 1 to 3.
void create_target_particles(Game& g, double x, double y, double target_number);

} // namespace vel
