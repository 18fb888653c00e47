#include "platform/sdl/desktop_services.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdio>
#include "engine/file_io.hpp"
#include "engine/ini.hpp"
#include "engine/save_file.hpp"

namespace vel {

void DesktopServices::open_url(const std::string& url) {
    if (safe_link(url)) SDL_OpenURL(url.c_str());
}

void DesktopServices::message(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "VELMORA", text.c_str(), nullptr);
}

int DesktopServices::dialog(const std::string& question) {
    const int handle = next_handle_++;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, nullptr, "VELMORA", question.c_str(), 2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = 0;
    answers_.push_back({handle, pressed == 1});   // delivered on a later frame
    return handle;
}

bool DesktopServices::poll_dialog(int& handle, bool& yes) {
    if (answers_.empty()) return false;
    handle = answers_.front().handle;
    yes = answers_.front().yes;
    answers_.pop_front();
    return true;
}

void DesktopServices::share(const std::string& text, const std::string& image_path) {
    SDL_SetClipboardText(text.c_str());
    message("The result is on the clipboard, and the picture is saved as\n" + image_path);
    share_done_ = true;
}

bool DesktopServices::poll_share(bool& completed, int& activity, std::string& name) {
    if (!share_done_) return false;
    share_done_ = false;
    completed = true;
    activity = 1;
    name = "clipboard";
    return true;
}

namespace {
constexpr const char* kServiceFile = "game_service.ini";
}

DesktopServices::DesktopServices(std::string save_dir) : dir_(std::move(save_dir)) {
    remove_stale_temporaries(dir_, kServiceFile);
}

// The local game service's file: [achievements] id=1, [leaderboards] board=best score.
// Written like the save file: a file that cannot be read is never written over, and each
// change replaces the file atomically. A problem is told once on standard error.
void DesktopServices::update_service_file(const std::string& section, const std::string& key, double value,
                                          bool keep_max) {
    const std::string path = dir_ + "/" + kServiceFile;
    FileRead r = read_whole_file(path, SaveFile::kMaxBytes);
    if (r.status == FileRead::Status::unreadable || r.status == FileRead::Status::too_large) {
        if (!told_unreadable_)
            std::fprintf(stderr, "velmora: cannot read %s (%s): the local game service leaves it as it is\n",
                         path.c_str(), r.why.c_str());
        told_unreadable_ = true;
        return;
    }
    IniDoc doc(r.text);
    if (keep_max) {
        if (auto old = doc.get(section, key)) {
            if (auto n = parse_number(*old); n && *n >= value) return;
        }
    }
    if (!doc.set(section, key, format_number(value))) return;
    std::string why;
    if (!replace_file(dir_, kServiceFile, doc.serialize(), &why)) {
        if (!told_unwritable_)
            std::fprintf(stderr, "velmora: cannot write %s (%s): the local game service is not keeping scores\n",
                         path.c_str(), why.c_str());
        told_unwritable_ = true;
        return;
    }
    told_unwritable_ = false;
}

void DesktopServices::post_achievement(const std::string& id) {
    update_service_file("achievements", id, 1, true);
}

void DesktopServices::post_score(const std::string& board, double score) {
    update_service_file("leaderboards", board, score, true);
}

void DesktopServices::show_leaderboards() { message("Leaderboards are kept on this computer."); }
void DesktopServices::show_achievements() { message("Achievements are kept on this computer."); }

} // namespace vel
