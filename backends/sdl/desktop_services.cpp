#include "backends/sdl/desktop_services.hpp"

#include <SDL.h>
#include <ctime>
#include "backends/sdl/desktop_share.hpp"

namespace vel {

void DesktopServices::open_url(const std::string& url) {
    if (safe_link(url)) SDL_OpenURL(url.c_str());
}

void DesktopServices::share(const std::string& text, const std::vector<unsigned char>& png, const std::string&) {
    // The picture goes from memory, so that a save folder that did not take the snapshot's
    // file loses nothing: it is written straight into the Pictures folder.
    KeptPicture picture;
    if (!png.empty()) {
        std::string folder = pictures_folder();
        if (folder.empty()) folder = save_dir_;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        picture = keep_shared_picture(png, folder, local);
    }
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    const DesktopShare s = describe_desktop_share(!png.empty(), picture, copied, copied ? "" : SDL_GetError());
    // Completed or not, the report names what happened; the game tells the player.
    report_ = Report{s.completed, s.name};
}

bool DesktopServices::poll_share(bool& completed, int& activity, std::string& name) {
    if (!report_) return false;
    completed = report_->completed;
    activity = kOwnShareActivity;   // none of a phone's: the message names what really happened
    name = report_->name;
    report_.reset();
    return true;
}

} // namespace vel
