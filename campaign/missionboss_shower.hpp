#pragma once
// The short "minus" label that slides in at the top right: the gems a refill of lives cost,
// on the campaign map, or "-1" for every hit in a boss fight, which comes out from beside the
// score display's icon, never over it. It rises to 0.45, waits, and fades away; a story
// screen that opens takes it away at once.
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

class missionboss_shower : public Element {
public:
    const char* kind() const override { return "missionboss_shower"; }
    // In front of the other elements of the map; only the screen covers pass over it.
    int depth() const override { return kDepthLabel; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override;

    static constexpr int kDepthLabel = -800;

    double gem_span = 0;     // the gems paid, set by the creator right after creation
    double in_fight = 0;     // 1: made during a boss fight, the "-1" of a hit
    double rising = 1;       // 1 while the level still climbs to 0.45
    double slide = 0;        // 0 to 1: the eased slide in from `from_x`
    double from_x = 0;       // the right edge; in a fight, the score display's icon
    double target_x = 0;
    Fade fade{{0.45, 0.04, 0.04, true}, 0, Fade::kIn, kLevelOnly};

private:
    bool timed_ = false;     // on the map: the fade-out is set once the label has settled
};

} // namespace vel
