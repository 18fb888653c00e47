#pragma once
// The SVG files of assets/sprites/, compiled in by a build step (embed_sprites.cmake).

namespace vel::assets {

struct SpriteFile {
    const char* name;   // the file name without ".svg"
    const char* svg;    // the whole document
};

extern const SpriteFile sprite_files[];
extern const int sprite_file_count;

} // namespace vel::assets
