#include "results/share_button.hpp"

#include "core/covers.hpp"
#include "core/exiter_to_campaign.hpp"
#include "core/text.hpp"
#include "engine/file_io.hpp"
#include "engine/save_file.hpp"
#include "results/results_controller.hpp"

namespace vel {

namespace {
constexpr const char* kSnapshotName = "results_snapshot.png";
constexpr double kSnapshotBottom = 900;
}

std::string share_text(double score) {
    return "Just scored " + whole(score) + " on VELMORA! Are you as Force-sensitive?";
}

ResultsSnapshot take_results_snapshot(Game& g) {
    ResultsSnapshot out;
    FrameCapture* capture = g.frame_capture();
    if (!capture || !capture->capture_png(g.draw.list(), {0, 0, g.st.view_width, kSnapshotBottom}, out.png) ||
        out.png.empty()) {
        out.png.clear();
        return out;
    }
    const std::string dir = g.save().dir();
    remove_stale_temporaries(dir, kSnapshotName);
    // Replaced whole or not at all: a failed write leaves the old picture, which is then not
    // this result's and is not shared. This one still is, from memory.
    if (replace_file(dir, kSnapshotName, std::string(out.png.begin(), out.png.end())))
        out.path = dir + "/" + kSnapshotName;
    return out;
}

int share_button::icon_frame() const { return results_mission_lost(g()) ? 22 : 2; }

void share_button::action() {
    Game& game = g();
    game.play("button_click");
    if (!results_mission_lost(game)) {
        // The snapshot waits 5 frames, so that it shows the screen as it was drawn, without
        // the pressed look of this button; the button stays, and can share again later.
        game.draw.set_app_surface(true);
        capturing_ = true;
        set_timer(kSnapshotTimer, kSnapshotDelay);
        return;
    }
    // After a lost mission: back to the campaign map. The main button stays on screen until it
    // changes, but takes no press once the way off has begun.
    active = 2;
    for (auto* b : game.all<icon_button>()) b->fade.fade_out();   // the screen's three icon buttons
    game.create<exiter_to_campaign>(0, 0);
}

void share_button::on_timer(int n) {
    if (n != kSnapshotTimer) return;
    Game& game = g();
    // RESTART (or another way off) began meanwhile: no share sheet over the next screen.
    if (fade.mode == Fade::kOut || leaving_screen(game)) {
        stop_capture();
        return;
    }
    const ResultsSnapshot picture = take_results_snapshot(game);
    stop_capture();
    // Without a picture the text goes alone, rather than an earlier share's file.
    game.services().share(share_text(game.st.current_score), picture.png, picture.path);
}

void share_button::stop_capture() {
    if (!capturing_) return;
    capturing_ = false;
    g().draw.set_app_surface(false);
}

} // namespace vel
