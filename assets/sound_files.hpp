#pragma once
// The sounds as the build made them (assets/soundgen), compiled in.
#include <cstddef>

namespace vel::assets {

struct SoundFile {
    const char* name;
    bool music;                  // FLAC; otherwise raw PCM in the mixer's format
    const unsigned char* data;
    std::size_t size;
};

extern const SoundFile sound_files[];
extern const int sound_file_count;

} // namespace vel::assets
