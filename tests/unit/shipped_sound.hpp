#pragma once
// What the game ships of a sound, as samples: an effect's PCM as it lies in the game, a
// track decoded from its FLAC with libFLAC, the decoder SDL_mixer streams it with. Without
// libFLAC (a cross build's tests) a track decodes to nothing: can_decode_music() says so.
#if VELMORA_TEST_FLAC
#include <FLAC/stream_decoder.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "assets/assets.hpp"

namespace vel::test {

#if VELMORA_TEST_FLAC
inline bool can_decode_music() { return true; }
#else
inline bool can_decode_music() { return false; }
#endif

// Whether the build compiles its sounds in; on the web they are files the page fetches,
// tested as such (tests/web/test_web_sounds.cpp).
inline bool sounds_compiled_in() { return assets::sound_files_to_fetch().empty(); }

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
#if VELMORA_TEST_FLAC
    struct Reader {
        const unsigned char* data;
        size_t size, at;
        std::vector<std::int16_t>* out;
    } r{s.data, s.size, 0, &out};
    auto read = [](const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* src) {
        auto* rd = static_cast<Reader*>(src);
        *bytes = std::min(*bytes, rd->size - rd->at);
        std::memcpy(buffer, rd->data + rd->at, *bytes);
        rd->at += *bytes;
        return *bytes ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    };
    auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const buffer[], void* src) {
        auto* rd = static_cast<Reader*>(src);
        for (unsigned i = 0; i < frame->header.blocksize; ++i) rd->out->push_back(static_cast<std::int16_t>(buffer[0][i]));
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    FLAC__StreamDecoder* dec = FLAC__stream_decoder_new();
    if (FLAC__stream_decoder_init_stream(dec, read, nullptr, nullptr, nullptr, nullptr, write, nullptr, error, &r) ==
        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        FLAC__stream_decoder_process_until_end_of_stream(dec);
    FLAC__stream_decoder_delete(dec);
#endif
    return out;
}

} // namespace vel::test
