#pragma once
// What a phone provides, in a web browser: links open in a new tab (mail links in the mail
// program), the share sheet is the browser's own (navigator.share with the snapshot) where
// it has one, and otherwise the snapshot is downloaded and the text copied; the game service
// is the local one, kept in the save folder, which lives in the browser's storage, and its
// lists are texts that the game shows in its own dialog, drawn in the canvas as on a desktop.
//
// The rules live here and run anywhere; what only a browser can do sits behind Browser,
// which the page implements (backends/web/page_browser.cpp and page/page.js) and tests fake.
#include <optional>
#include <string>
#include <vector>
#include "backends/sdl/local_game_service.hpp"
#include "platform/platform.hpp"

namespace vel {

class Browser {
public:
    virtual ~Browser() = default;
    virtual void open_tab(const std::string& url) = 0;
    virtual void open_mail(const std::string& url) = 0;
    // Whether the browser has a share sheet, and whether it takes this picture.
    virtual bool can_share(bool with_picture) = 0;
    // Opens the share sheet; the page reports back through WebServices::share_finished.
    virtual void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& file_name) = 0;
    virtual void download(const std::vector<unsigned char>& png, const std::string& file_name) = 0;
    virtual void copy_text(const std::string& text) = 0;
};

class WebServices : public Services {
public:
    WebServices(Browser& browser, std::string save_dir) : browser_(browser), service_(std::move(save_dir)) {}

    void open_url(const std::string& url) override;
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) override;
    bool poll_share(bool& completed, int& activity, std::string& name) override;
    void forget_share() override;
    bool service_available() override { return service_.available(); }
    bool signed_in() override { return signed_in_; }
    void sign_in() override { signed_in_ = true; }
    void post_achievement(const std::string& id) override { service_.post_achievement(id); }
    void post_score(const std::string& board, double score) override { service_.post_score(board, score); }
    std::string show_leaderboards(const RecordCatalogue& records) override {
        return service_.leaderboards_text(records, kWhere);
    }
    std::string show_achievements(const RecordCatalogue& records) override {
        return service_.achievements_text(records, kWhere);
    }

    // From the page, between frames.
    void share_finished(bool completed);
    LocalGameService& game_service() { return service_; }

    // A share outside the activity table: the sheet's own name is shown.
    static constexpr int kActivity = 2;
    static constexpr const char* kSheetName = "the share sheet";
    static constexpr const char* kFallbackName = "the clipboard (the picture was downloaded)";
    static constexpr const char* kTextOnlyName = "the clipboard";
    static constexpr const char* kWhere = "kept in this browser";
    // The picture's file name when the snapshot was never written to a file.
    static constexpr const char* kPictureName = "results_snapshot.png";

private:
    struct Shared { bool completed; std::string name; };
    Browser& browser_;
    LocalGameService service_;
    bool sheet_open_ = false;
    bool forgotten_ = false;   // the open sheet's screen has ended: its report goes nowhere
    std::optional<Shared> shared_;
    bool signed_in_ = false;
};

} // namespace vel
