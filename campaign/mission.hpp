#pragma once
#include "engine/element.hpp"
#include "engine/state.hpp"

namespace vel {

// One box of the campaign map's chain, centred on (x, y): the entry's label, a white frame
// when it is the selection, and the links to its neighbours, a step to the other row. It
// selects its entry as it passes the middle, carries the drag for the whole chain, grows the
// chain as it nears an edge and goes once it is far off the screen.
class mission : public Element {
public:
    static constexpr double kSize = 100;
    // The two rows: odd entries above, even ones below.
    static constexpr double kUpperY = 256, kLowerY = 356;

    const char* kind() const override { return "mission"; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("mission_number", mission_number, field_range::whole(0, kMissionCount - 1));
        v.field("type", type);
    }

    double mission_number = 0;
    double type = 0;   // 1 in the upper row (odd entries), once it has been updated

private:
    void select_if_in_middle();
    void set_boarders();
    void scroll_chain();
    void grow_chain();
};

// A box for entry `n` whose centre is at x, in its row.
mission* create_mission_box(Game& g, int n, double x);

} // namespace vel
