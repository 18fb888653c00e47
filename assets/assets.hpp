#pragma once
// The game's own art, fonts and sounds. Everything here is made by us: sprites are SVG
// documents kept in assets/sprites/ (compiled in), sounds and music are synthesised by
// code when the game is built (assets/soundgen) and compiled in, fonts come from Debian
// font packages and are installed beside the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "assets/font.hpp"

namespace vel::assets {

// Every sprite sheet the game draws. One table (sprites.cpp) gives each sheet its
// frames, size and origin.
enum Sheet : int {
    chalice_sprite, chalice_medium, bigger_chalice, boss_sprite, boss_damaged,
    currency_sprite, sprite3, question_sprite, watch_sprite, mission_sprites, hud_buttons,
    button_sprite, button_sprite_wider, lesser_button_sprite, lesser_button_sprite2,
    small_button_sprite, gem_particle, target_particle, falling_gem_sprite,
    sheet_count
};

struct SheetInfo {
    const char* name;
    int frames;
    double width, height;      // canvas units at the 1280-high canvas
    double origin_x, origin_y; // the point of the frame placed at the drawing position
};

const SheetInfo& sheet_info(int sheet);
int sheet_by_name(const std::string& name);   // -1 if unknown
// The SVG document of one frame, `width` x `height` user units (viewBox), with only the
// SVG features SDL2_image rasterises: paths, basic shapes, strokes, opacity, hex colours.
std::string sprite_svg(int sheet, int frame);

struct FontInfo {
    const char* file;   // file name inside the installed fonts folder
    double size;        // point size on the 1280-high canvas
};
const FontInfo& font_info(Font f);

// Sounds and music. Mono, 16-bit, at `rate` samples per second, deterministic.
std::vector<std::string> sound_names();        // effects and music
bool is_music(const std::string& name);
double sound_duration(const std::string& name); // seconds, cheap (no synthesis); 0 if unknown
std::vector<std::int16_t> synthesize(const std::string& name, int rate);

// The mixer's rate: the game opens its audio device at it, and the build makes every sound at it.
constexpr int kSoundRate = 44100;

// How a sound is shipped: an effect as PCM in the mixer's format (mono, signed 16-bit
// little-endian), ready to play in place; a music track as FLAC (lossless: the same
// samples), to be streamed; on the web every sound as Ogg Vorbis, a file of its own.
enum class SoundFormat { pcm, flac, vorbis };

// A sound as the game ships it, made by the build from synthesize(name, kSoundRate). Empty
// (null, 0) for an unknown name, and on the web for a sound whose file has not arrived yet.
struct ShippedSound {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    SoundFormat format = SoundFormat::pcm;
};
ShippedSound shipped_sound(const std::string& name);

// Where the sounds are files of their own (the web): each sound's file, relative to the page
// ("sounds/soundtrack.ogg"), in the order they are best fetched (the title's music first).
// Empty where every sound is compiled in.
std::vector<std::string> sound_files_to_fetch();
// A fetched file's bytes, kept for as long as the game runs (the music streams from them).
// Taken only for a sound that is a file of its own, once, and only when the bytes are of its
// format: whatever else a host answers (an error page) is never played.
bool receive_sound(const std::string& name, std::vector<unsigned char> bytes);

} // namespace vel::assets
