#include "backends/sdl/desktop_services.hpp"

#include <SDL.h>
#include <ctime>
#include "backends/sdl/desktop_share.hpp"

namespace vel {

void DesktopServices::open_url(const std::string& url) {
    if (safe_link(url)) SDL_OpenURL(url.c_str());
}

void DesktopServices::message(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "VELMORA", text.c_str(), window_);
}

int DesktopServices::dialog(const std::string& question) {
    const int handle = answers_.new_handle();
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, window_, "VELMORA", question.c_str(), 2, buttons, nullptr};
    // The box waits for the player; a box that could not be shown counts as no.
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = 0;
    answers_.answered(handle, pressed == 1);   // delivered on a later frame
    return handle;
}

void DesktopServices::share(const std::string& text, const std::string& image_path) {
    KeptPicture picture;
    if (!image_path.empty()) {
        std::string folder = pictures_folder();
        if (folder.empty()) folder = save_dir_;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        picture = keep_shared_picture(image_path, folder, local);
    }
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    const DesktopShare s = describe_desktop_share(!image_path.empty(), picture, copied, copied ? "" : SDL_GetError());
    if (!s.completed) {
        // Nothing went anywhere: said here, once; the report is a share that did not complete.
        message(s.name);
        report_ = Report{false, ""};
        return;
    }
    report_ = Report{true, s.name};
}

bool DesktopServices::poll_share(bool& completed, int& activity, std::string& name) {
    if (!report_) return false;
    completed = report_->completed;
    activity = kOwnShareActivity;   // none of a phone's: the message names what really happened
    name = report_->name;
    report_.reset();
    return true;
}

void DesktopServices::show_leaderboards(const RecordCatalogue& records) {
    message(service_.leaderboards_text(records, kWhere));
}

void DesktopServices::show_achievements(const RecordCatalogue& records) {
    message(service_.achievements_text(records, kWhere));
}

} // namespace vel
