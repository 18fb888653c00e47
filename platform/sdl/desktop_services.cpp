/*
 * Serves links, questions, sharing and the game service on a desktop with SDL calls and a local
 * store. Message boxes hold the caller until they are closed, yet their outcome is not returned
 * directly: dialog queues its answer and share sets a flag, and the game collects both by polling.
 */
#include "platform/sdl/desktop_services.hpp"

#include <SDL.h>

namespace vel {

void DesktopServices::open_url(const std::string& url) {
    if (safe_link(url)) SDL_OpenURL(url.c_str());
}

void DesktopServices::message(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "VELMORA", text.c_str(), nullptr);
}

int DesktopServices::dialog(const std::string& question) {
    const int handle = next_handle_++;
    // The numbers 0 and 1 are the ids SDL reports in `pressed`; Escape picks No and Return picks
    // Yes.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, nullptr, "VELMORA", question.c_str(), 2, buttons, nullptr};
    int pressed = 0;
    // A box that could not be shown counts as No. So does one closed without a button, as SDL then
    // reports -1 and only 1 is Yes.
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
    // Clearing the flag makes the report come once; two shares before a poll give a single report.
    share_done_ = false;
    completed = true;
    activity = 1;
    name = "clipboard";
    return true;
}

void DesktopServices::post_achievement(const std::string& id) { service_.post_achievement(id); }
void DesktopServices::post_score(const std::string& board, double score) { service_.post_score(board, score); }

void DesktopServices::show_leaderboards() { message("Leaderboards are kept on this computer."); }
void DesktopServices::show_achievements() { message("Achievements are kept on this computer."); }

} // namespace vel
