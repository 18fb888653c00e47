#pragma once
#include <string>
#include <vector>
#include "core/buttons.hpp"

namespace vel {

// Shares the result; after a lost mission it is the way back to the campaign map instead.
// A tap switches the capture of drawn frames on; 5 frames later (timer 4) the snapshot is
// taken and the share sheet opens, and the capture goes off again.
class share_button : public icon_button {
public:
    share_button() : icon_button(1, 2) {}
    const char* kind() const override { return "share_button"; }
    int icon_frame() const override;
    void action() override;
    void on_timer(int n) override;
    void on_destroy() override { stop_capture(); }
    void on_room_end() override { stop_capture(); }

    static constexpr int kSnapshotTimer = 4;
    static constexpr int kSnapshotDelay = 5;

private:
    void stop_capture();
    bool capturing_ = false;
};

// The share's text for a score.
std::string share_text(double score);
// The upper part of the results screen (the chalices, numbers and verdict, down to y 900) in
// the frame drawn last, as PNG bytes (none without a capture), also written as
// results_snapshot.png in the save folder: `path` is that file, or "" when it could not be
// written whole (the picture is then shared from memory).
struct ResultsSnapshot {
    std::vector<unsigned char> png;
    std::string path;
};
ResultsSnapshot take_results_snapshot(Game& g);

} // namespace vel
