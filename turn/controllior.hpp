#pragma once
// The play screen's controller: starts a run, fills the bar one per cent per frame, stops
// it by itself at 100, and draws it in either style.
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class controllior : public Element {
public:
    const char* kind() const override { return "controllior"; }
    int depth() const override { return kDepthBar; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void on_room_end() override;
    void on_key_held(Key k) override;
    void fields(FieldVisitor& v) override { v.field("bossmission_fill", bossmission_fill); }

    double bossmission_fill = 0;
};

// The numbers of a turn.
void create_values_initial(Game& g);
void reset_values(Game& g);
// A new random bar width, recentred.
void new_bar_width(Game& g);
// The bar's inner track, where the fill runs and where stops and targets are marked: 10 in
// from each end of the bar (half the bar on one narrower than 20), and one per cent of it.
struct BarTrack {
    double end;           // the width of each open end
    double left, right;   // the track's ends on the canvas
    double unit;          // one per cent of the track
};
BarTrack bar_track(const GameState& st);
// Draws the progress bar at value v in the current bar style.
void draw_bar(Game& g, double v);

} // namespace vel
