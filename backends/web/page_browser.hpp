#pragma once
// The page's side of the web build: the Browser that WebServices talks to, the browser's
// storage behind the save folder, and what the page tells the game about itself. Each call
// goes to the page's own functions (page/page.js, `velmoraPage`); only the web build has
// them.
#include <functional>
#include <string>
#include "backends/web/web_services.hpp"

namespace vel {

class PageBrowser : public Browser {
public:
    void open_tab(const std::string& url) override;
    void open_mail(const std::string& url) override;
    bool can_share(bool with_picture) override;
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& file_name) override;
    void download(const std::vector<unsigned char>& png, const std::string& file_name) override;
    void copy_text(const std::string& text) override;
};

// The page's reports reach this WebServices (the one of the running game).
void connect_page(WebServices* services);

// The save folder in the browser's storage (IndexedDB): mounted over `dir`, filled from what
// the browser kept, then `ready(kept)` runs (kept is false when the browser refused it).
// Every later refusal to take the folder (no room left) runs `refused`.
void mount_storage(const std::string& dir, std::function<void(bool kept)> ready, std::function<void()> refused);
// Copies the folder to the browser's storage.
void sync_storage();

// What the page knows: the canvas's size in CSS pixels, whether it uses the phone's canvas
// rule (portrait and touch), and whether the phone is an Apple one.
struct PageLayout { int css_w = 0, css_h = 0; bool phone = false; bool apple = false; };
PageLayout page_layout();
void page_started();                       // the first frame is on the canvas
void page_ended();                         // the game quit: the page says so
void page_background(int r, int g, int b); // the margins around the canvas
bool page_saw_gamepad();                   // the page has been shown a gamepad
bool page_audio_ready();                   // the browser has told the page its audio devices

} // namespace vel
