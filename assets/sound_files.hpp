#pragma once
// The sounds as the build made them (assets/soundgen): compiled in, or on the web fetched as
// files of their own after the first frame (data null until then).
#include <cstddef>
#include "assets/assets.hpp"

namespace vel::assets {

struct SoundFile {
    const char* name;
    bool music;
    SoundFormat format;
    const unsigned char* data;   // null where the sound is a file of its own (the web)
    std::size_t size;
};

extern const SoundFile sound_files[];
extern const int sound_file_count;

} // namespace vel::assets
