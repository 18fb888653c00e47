#include "backends/web/web_sounds.hpp"

#include <vector>
#include "assets/assets.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vel {

std::string sound_of_file(const std::string& file) {
    const std::string dir = "sounds/";
    const size_t dot = file.rfind('.');
    if (file.rfind(dir, 0) != 0 || dot == std::string::npos || dot <= dir.size()) return "";
    const std::string name = file.substr(dir.size(), dot - dir.size());
    return name.find('/') == std::string::npos ? name : "";
}

#ifdef __EMSCRIPTEN__
namespace {

std::function<void(const std::string&)> g_arrived;
int g_outstanding = 0;

// Once every sound has come (or failed), the service worker caches the site for offline
// play: its own fetches then only revalidate what the page has, and it takes no page over,
// so a page never runs on files of two versions. At every start it looks for a new version
// (one small request for sw.js), which then waits, whole, for the next start.
EM_JS(void, js_register_worker, (), {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function (r) { return r.update(); }).catch(function (e) {
        if (navigator.onLine !== false) console.warn('velmora: offline play: ' + e.message);
    });
});

void one_done() {
    if (--g_outstanding == 0) js_register_worker();
}

struct Fetch {
    std::string name;
};

void loaded(void* arg, void* data, int size) {
    auto* f = static_cast<Fetch*>(arg);
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size > 0 && assets::receive_sound(f->name, std::vector<unsigned char>(bytes, bytes + size)) && g_arrived)
        g_arrived(f->name);
    delete f;
    one_done();
}

void failed(void* arg) {
    delete static_cast<Fetch*>(arg);
    one_done();
}

} // namespace

void fetch_sounds(std::function<void(const std::string& name)> arrived) {
    g_arrived = std::move(arrived);
    const auto files = assets::sound_files_to_fetch();
    g_outstanding = static_cast<int>(files.size());
    if (files.empty()) js_register_worker();
    for (const std::string& file : files)
        emscripten_async_wget_data(file.c_str(), new Fetch{sound_of_file(file)}, loaded, failed);
}
#else
void fetch_sounds(std::function<void(const std::string& name)>) {}
#endif

} // namespace vel
