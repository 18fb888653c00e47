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

struct Fetch {
    std::string name;
};

void loaded(void* arg, void* data, int size) {
    auto* f = static_cast<Fetch*>(arg);
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size > 0 && assets::receive_sound(f->name, std::vector<unsigned char>(bytes, bytes + size)) && g_arrived)
        g_arrived(f->name);
    delete f;
}

void failed(void* arg) { delete static_cast<Fetch*>(arg); }

} // namespace

void fetch_sounds(std::function<void(const std::string& name)> arrived) {
    g_arrived = std::move(arrived);
    for (const std::string& file : assets::sound_files_to_fetch())
        emscripten_async_wget_data(file.c_str(), new Fetch{sound_of_file(file)}, loaded, failed);
}
#else
void fetch_sounds(std::function<void(const std::string& name)>) {}
#endif

} // namespace vel
