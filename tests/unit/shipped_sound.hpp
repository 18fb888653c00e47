#pragma once
// What the game ships of a sound, as samples: an effect's PCM as it lies in the game, a
// track decoded from its Ogg Vorbis with libvorbisfile, the decoder SDL_mixer streams it with.
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "assets/assets.hpp"

namespace vel::test {

inline std::vector<std::int16_t> shipped_pcm(const std::string& name) {
    const assets::ShippedSound s = assets::shipped_sound(name);
    std::vector<std::int16_t> out;
    if (!s.data) return out;
    if (!assets::is_music(name)) {
        out.resize(s.size / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(s.data[2 * i] | (s.data[2 * i + 1] << 8));
        return out;
    }
    struct Reader { const unsigned char* data; size_t size, at; } r{s.data, s.size, 0};
    ov_callbacks io{};
    io.read_func = [](void* dst, size_t size, size_t n, void* src) -> size_t {
        auto* rd = static_cast<Reader*>(src);
        const size_t bytes = std::min(size * n, rd->size - rd->at);
        std::memcpy(dst, rd->data + rd->at, bytes);
        rd->at += bytes;
        return size ? bytes / size : 0;
    };
    io.seek_func = [](void* src, ogg_int64_t off, int whence) -> int {
        auto* rd = static_cast<Reader*>(src);
        const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(rd->at)
                                                                             : static_cast<long long>(rd->size);
        if (base + off < 0 || base + off > static_cast<long long>(rd->size)) return -1;
        rd->at = static_cast<size_t>(base + off);
        return 0;
    };
    io.tell_func = [](void* src) -> long { return static_cast<long>(static_cast<Reader*>(src)->at); };
    OggVorbis_File vf;
    if (ov_open_callbacks(&r, &vf, nullptr, 0, io) != 0) return out;
    char buf[8192];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0)
        for (long i = 0; i + 1 < got; i += 2)
            out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(buf[i]) | (static_cast<unsigned char>(buf[i + 1]) << 8)));
    ov_clear(&vf);
    return out;
}

} // namespace vel::test
