#include "backends/web/web_services.hpp"

namespace vel {

void WebServices::open_url(const std::string& url) {
    if (!safe_link(url)) return;   // the one link check
    if (url.rfind("mailto:", 0) == 0) browser_.open_mail(url);
    else browser_.open_tab(url);
}

void WebServices::share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) {
    if (sheet_open_) return;   // the browser shows one share sheet at a time
    // The picture goes from memory, under the snapshot's own name even when the save folder
    // did not take its file.
    const std::string file_name = image_path.empty() ? kPictureName : image_path.substr(image_path.find_last_of('/') + 1);
    if (browser_.can_share(!png.empty())) {
        sheet_open_ = true;
        browser_.share(text, png, file_name);
        return;
    }
    if (!png.empty()) browser_.download(png, file_name);
    browser_.copy_text(text);
    shared_ = Shared{true, png.empty() ? kTextOnlyName : kFallbackName};
}

void WebServices::share_finished(bool completed) {
    if (!sheet_open_) return;
    sheet_open_ = false;
    if (forgotten_) {
        forgotten_ = false;
        return;
    }
    shared_ = Shared{completed, kSheetName};
}

void WebServices::forget_share() {
    // The browser keeps its sheet until the player closes it; only the report is dropped.
    shared_.reset();
    forgotten_ = sheet_open_;
}

bool WebServices::poll_share(bool& completed, int& activity, std::string& name) {
    if (!shared_) return false;
    completed = shared_->completed;
    activity = completed ? kActivity : 0;
    name = completed ? shared_->name : "";
    shared_.reset();
    return true;
}

} // namespace vel
