#pragma once
// What a phone provides and a desktop lacks, as a small layer of our own: links open in the
// user's browser or mail program, the share sheet puts the text on the clipboard (the
// snapshot is already saved in the save folder), dialogs use the system's message boxes
// with the answer delivered on a later frame, and the game service is a local one that
// keeps what was posted in a file in the save folder.
#include <deque>
#include <string>
#include "platform/sdl/local_game_service.hpp"
#include "platform/platform.hpp"

namespace vel {

class DesktopServices : public Services {
public:
    explicit DesktopServices(std::string save_dir) : service_(std::move(save_dir)) {}
    void open_url(const std::string& url) override;
    void message(const std::string& text) override;
    int dialog(const std::string& question) override;
    bool poll_dialog(int& handle, bool& yes) override;
    void share(const std::string& text, const std::string& image_path) override;
    bool poll_share(bool& completed, int& activity, std::string& name) override;
    bool service_available() override { return true; }
    bool signed_in() override { return signed_in_; }
    void sign_in() override { signed_in_ = true; }
    void post_achievement(const std::string& id) override;
    void post_score(const std::string& board, double score) override;
    void show_leaderboards() override;
    void show_achievements() override;

private:
    LocalGameService service_;
    struct Answer { int handle; bool yes; };
    std::deque<Answer> answers_;
    int next_handle_ = 1;
    bool share_done_ = false;
    bool signed_in_ = false;
};

} // namespace vel
