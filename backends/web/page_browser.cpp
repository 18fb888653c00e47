/*
 * Carries calls between the game and the JavaScript page it runs in, and compiles to nothing
 * outside Emscripten. Outgoing calls turn C++ strings and byte vectors into pointers that small
 * JavaScript bodies decode and hand to the page object. Answers that take time come back through
 * the exported C functions at the end, which reach the game through three globals. Those globals
 * must therefore be set before a report is due, or it is dropped.
 */
#include "backends/web/page_browser.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace vel {

namespace {

WebServices* g_services = nullptr;
std::function<void(bool)> g_storage_ready;
std::function<void()> g_storage_refused;

EM_JS(void, js_open_tab, (const char* url), { velmoraPage.openTab(UTF8ToString(url)); });
EM_JS(void, js_open_mail, (const char* url), { velmoraPage.openMail(UTF8ToString(url)); });
EM_JS(int, js_can_share, (int with_picture), { return velmoraPage.canShare(!!with_picture) ? 1 : 0; });
// The slice copies the PNG out of the WebAssembly heap, so the page may keep the bytes after the
// caller's vector is gone.
EM_JS(void, js_share, (const char* text, const unsigned char* png, int size, const char* name), {
    velmoraPage.share(UTF8ToString(text), HEAPU8.slice(png, png + size), UTF8ToString(name));
});
EM_JS(void, js_download, (const unsigned char* png, int size, const char* name), {
    velmoraPage.download(HEAPU8.slice(png, png + size), UTF8ToString(name));
});
EM_JS(void, js_copy_text, (const char* text), { velmoraPage.copyText(UTF8ToString(text)); });

// Ends in one ready report on either path. A failed mount reports 0 at once, inside this call, and
// leaves the page's storage unset, so later syncs do nothing; otherwise the report waits for
// syncfs(true), which loads the stored files into memory.
EM_JS(void, js_mount_storage, (const char* dir), {
    var path = UTF8ToString(dir);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        _velmora_storage_ready(0);
        return;
    }
    velmoraPage.storage = { path: path, busy: false, again: false };
    FS.syncfs(true, function(err) { _velmora_storage_ready(err ? 0 : 1); });
});

// One copy at a time; a save made during a copy starts one more when it ends.
EM_JS(void, js_sync_storage, (), {
    var s = velmoraPage.storage;
    if (!s) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function done(err) {
        if (err) _velmora_storage_refused();
        // Three saves during one copy set the same flag, so they cost one further copy, which
        // starts even if this one failed. busy stays true between the two.
        if (s.again) {
            s.again = false;
            FS.syncfs(false, done);
            return;
        }
        s.busy = false;
    });
});

// HEAP32 is indexed in 4-byte ints, hence the shift: address 4000 is index 1000, and the four
// values fill 1000 to 1003.
EM_JS(void, js_layout, (int* out), {
    var l = velmoraPage.layout();
    HEAP32[out >> 2] = l.width;
    HEAP32[(out >> 2) + 1] = l.height;
    HEAP32[(out >> 2) + 2] = l.phone ? 1 : 0;
    HEAP32[(out >> 2) + 3] = l.apple ? 1 : 0;
});
EM_JS(void, js_started, (), {
    // The moment the first frame is on the canvas, for the page's tests and benchmark.
    if (self.performance && performance.mark) performance.mark('velmora-first-frame');
    velmoraPage.started();
});
EM_JS(void, js_ended, (), { velmoraPage.ended(); });
EM_JS(void, js_background, (int r, int g, int b), { velmoraPage.background(r, g, b); });
EM_JS(int, js_saw_gamepad, (), { return velmoraPage.sawGamepad ? 1 : 0; });
EM_JS(int, js_audio_ready, (), { return velmoraPage.audioReady ? 1 : 0; });

} // namespace

void PageBrowser::open_tab(const std::string& url) { js_open_tab(url.c_str()); }
void PageBrowser::open_mail(const std::string& url) { js_open_mail(url.c_str()); }
bool PageBrowser::can_share(bool with_picture) { return js_can_share(with_picture ? 1 : 0) != 0; }
void PageBrowser::share(const std::string& text, const std::vector<unsigned char>& png, const std::string& file_name) {
    js_share(text.c_str(), png.data(), static_cast<int>(png.size()), file_name.c_str());
}
void PageBrowser::download(const std::vector<unsigned char>& png, const std::string& file_name) {
    js_download(png.data(), static_cast<int>(png.size()), file_name.c_str());
}
void PageBrowser::copy_text(const std::string& text) { js_copy_text(text.c_str()); }

void connect_page(WebServices* services) { g_services = services; }

// Both callbacks are stored first because a failed mount calls ready before js_mount_storage
// returns.
void mount_storage(const std::string& dir, std::function<void(bool)> ready, std::function<void()> refused) {
    g_storage_ready = std::move(ready);
    g_storage_refused = std::move(refused);
    js_mount_storage(dir.c_str());
}
void sync_storage() { js_sync_storage(); }

PageLayout page_layout() {
    int v[4] = {0, 0, 0, 0};
    js_layout(v);
    return {v[0], v[1], v[2] != 0, v[3] != 0};
}
void page_started() { js_started(); }
void page_ended() { js_ended(); }
void page_background(int r, int g, int b) { js_background(r, g, b); }
bool page_saw_gamepad() { return js_saw_gamepad() != 0; }
bool page_audio_ready() { return js_audio_ready() != 0; }

} // namespace vel

// The page's reports, between frames.
extern "C" {
EMSCRIPTEN_KEEPALIVE void velmora_share_finished(int completed) {
    if (vel::g_services) vel::g_services->share_finished(completed != 0);
}
EMSCRIPTEN_KEEPALIVE void velmora_storage_ready(int kept) {
    if (auto ready = std::move(vel::g_storage_ready)) ready(kept != 0);
}
// The callback stays in place, unlike the ready one, since each failed copy reports here.
EMSCRIPTEN_KEEPALIVE void velmora_storage_refused() {
    if (vel::g_storage_refused) vel::g_storage_refused();
}
}

#endif
