#pragma once
#include "core/campaign_parents.hpp"

namespace vel {

// The campaign map: a chain of numbered boxes from the first entry to the progress, dragged
// sideways inside a darkened band; the box in the middle is the selection. Above the band
// the selection's name, below it its task and two stats, or, where the classic best score is
// too low for that chapter, the score it needs. Builds the screen and turns drags into
// scroll requests that the boxes carry out.
class mission_room_controller : public mission_room_parent {
public:
    const char* kind() const override { return "mission_room_controller"; }
    int depth() const override { return kDepthBackground; }
    void on_create() override { build(); }
    void on_update() override;
    // Left and Right (the d-pad, the shoulder buttons) move the selection one box.
    bool on_nav(Nav n) override;
    void on_room_end() override;
    void on_press_anywhere() override;
    void on_hold_anywhere() override;
    void on_release_anywhere() override { dragging = 0; }
    void on_draw() override;
    void fields(FieldVisitor& v) override;

    // Builds the map around the selection: the boxes, the button and the corner icon (once),
    // the story of a story entry reached as the progress, the lock.
    void build();
    // The lock of the selection: the score it needs, and whether the best score has it.
    void update_lock();

    // The chain's band, and the part of the screen that takes drags.
    static constexpr double kBandTop = 170, kBandBottom = 442;
    static constexpr double kDragTop = 177, kDragBottom = 830;

    double current_progress = 0;   // drag since the boxes last moved, signed
    double mouse_position = 0, mouse_initial_position = 0;
    double lives0 = 0;             // lives when the map was built
    double needed_score = 0;       // the classic best score that opens the selection
    double dragging = 0;           // 1 while a press that began in the band is held
    double selection_target = -1;  // the entry a key moves the chain to; -1 none
    double title_box_boarder = 5, title_box_y = -20;
    double briefing_gap = 84, briefing_y = 716, briefing_underline_y = 780;
    double vertical_line_length = 270;

private:
    // Whether the chain takes no drag and no key's move now: under a layer, or as the map is left.
    bool chain_held() const;
    void draw_title();
    void draw_task();
    void draw_lock();
    void draw_gems();
};

// The score the classic mode must have reached before entry `n` can be played: 0 for the first
// chapter (entries 0 to 11), 10 more for every chapter after it.
double needed_score_for(int n);

// The screen's start: the controller builds the map, and a second fade-in runs with its own.
void start_campaign_map(Game& g);

} // namespace vel
