/*
 * Finds a sound's bytes by name, in the build's table or, where an entry there has no data, in a
 * store filled at run time. sound_files_to_fetch lists the paths of those entries, receive_sound
 * checks and keeps what arrives, and shipped_sound then finds it. Until then the lookup gives an
 * empty result.
 */
#include <cstring>
#include <map>
#include "assets/assets.hpp"
#include "assets/sound_files.hpp"

namespace vel::assets {

namespace {

const SoundFile* file_of(const std::string& name) {
    for (int i = 0; i < sound_file_count; ++i)
        if (name == sound_files[i].name) return &sound_files[i];
    return nullptr;
}

// The sounds that arrived as files; never changed once there, so the mixer may stream from them.
std::map<std::string, std::vector<unsigned char>>& received() {
    static std::map<std::string, std::vector<unsigned char>> r;
    return r;
}

bool of_format(const std::vector<unsigned char>& b, SoundFormat f) {
    switch (f) {
    case SoundFormat::vorbis: return b.size() > 4 && std::memcmp(b.data(), "OggS", 4) == 0;
    case SoundFormat::flac: return b.size() > 4 && std::memcmp(b.data(), "fLaC", 4) == 0;
    // Raw samples carry no signature, so only whole 16-bit samples can be checked for.
    case SoundFormat::pcm: return !b.empty() && b.size() % 2 == 0;
    }
    return false;
}

} // namespace

ShippedSound shipped_sound(const std::string& name) {
    const SoundFile* f = file_of(name);
    if (!f) return {};
    if (f->data) return {f->data, f->size, f->format};
    const auto it = received().find(name);
    if (it == received().end()) return {};
    // This pointer stays valid as more sounds arrive, because std::map never moves its nodes.
    return {it->second.data(), it->second.size(), f->format};
}

std::vector<std::string> sound_files_to_fetch() {
    std::vector<std::string> out;
    // The title's music first, then the effects, the boss's music last.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < sound_file_count; ++i) {
            const SoundFile& f = sound_files[i];
            if (f.data) continue;
            const std::string name = f.name;
            // The name is tested before the music flag: soundtrack gets 0, button_click 1,
            // boss_soundtrack 2.
            const int rank = name == "soundtrack" ? 0 : f.music ? 2 : 1;
            if (rank == pass) out.push_back("sounds/" + name + ".ogg");
        }
    return out;
}

bool receive_sound(const std::string& name, std::vector<unsigned char> bytes) {
    const SoundFile* f = file_of(name);
    // A repeated delivery returns false and leaves the first bytes in place.
    if (!f || f->data || received().count(name) || !of_format(bytes, f->format)) return false;
    received().emplace(name, std::move(bytes));
    return true;
}

} // namespace vel::assets
