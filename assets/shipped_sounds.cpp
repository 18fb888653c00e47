/*
 * Finds a sound by name in a linear search of the compiled-in table, returning its bytes' address
 * uncopied.
 */
#include "assets/assets.hpp"
#include "assets/sound_files.hpp"

namespace vel::assets {

ShippedSound shipped_sound(const std::string& name) {
    for (int i = 0; i < sound_file_count; ++i)
        if (name == sound_files[i].name) return {sound_files[i].data, sound_files[i].size};
    return {};
}

} // namespace vel::assets
