#pragma once
// What a phone provides and a desktop lacks, as a small layer of our own: links open in the
// user's browser or mail program; the share sheet copies the snapshot into the user's
// Pictures folder and puts the text on the clipboard, and its report names what happened;
// the game service is the local one, kept in the save folder, and its lists are texts that
// the game shows in its own dialog, as it shows every question and message.
#include <optional>
#include <string>
#include "platform/platform.hpp"
#include "backends/sdl/local_game_service.hpp"

namespace vel {

class DesktopServices : public Services {
public:
    explicit DesktopServices(std::string save_dir) : save_dir_(save_dir), service_(std::move(save_dir)) {}

    void open_url(const std::string& url) override;
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) override;
    bool poll_share(bool& completed, int& activity, std::string& name) override;
    void forget_share() override { report_.reset(); }
    bool service_available() override { return service_.available(); }
    // Nobody signs in to the service of this computer.
    bool signed_in() override { return true; }
    void sign_in() override {}
    void post_achievement(const std::string& id) override { service_.post_achievement(id); }
    void post_score(const std::string& board, double score) override { service_.post_score(board, score); }
    std::string show_leaderboards(const RecordCatalogue& records) override {
        return service_.leaderboards_text(records, kWhere);
    }
    std::string show_achievements(const RecordCatalogue& records) override {
        return service_.achievements_text(records, kWhere);
    }

    LocalGameService& game_service() { return service_; }
    static constexpr const char* kWhere = "kept on this computer";

private:
    struct Report { bool completed; std::string name; };
    std::string save_dir_;
    LocalGameService service_;
    std::optional<Report> report_;
};

} // namespace vel
