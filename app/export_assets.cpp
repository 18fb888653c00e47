/*
 * Renders sprites to PNG and synthesised sounds to WAV under one directory, taking both from the
 * assets module. export_assets makes the directory, walks sheets and frames through write_png, and
 * then the sound names through write_wav. Both writers report success as a bool, and the first
 * false ends the run with status 1, leaving the files already written in place.
 */
#include "app/export_assets.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>
#include "assets/assets.hpp"
#include "engine/printable.hpp"

namespace vel {

namespace {

constexpr int kRate = assets::kSoundRate;
// On a 720 x 1280 display one canvas unit is one pixel.
constexpr double kPixelsPerUnit = 1280.0 / 1280.0;

bool write_png(const std::string& svg, int w, int h, const std::string& path) {
    // The stream reads straight from svg's memory without copying it, so svg must outlive rw; it
    // does, since rw is closed in this function.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return false;
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surf) return false;
    const bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    // WAV fields are little-endian, so the low byte goes first whatever the host's own order:
    // 0x1234 is stored as 34 12.
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

bool write_wav(const std::vector<std::int16_t>& pcm, const std::string& path) {
    const std::uint32_t data = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + data);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out its own tag and length, 8 of the 44 header bytes. A sound of 100
    // samples has 200 bytes of data and writes 236 here.
    put32(out, 36 + data);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put32(out, 16);          // size of the format block
    put16(out, 1);           // PCM
    put16(out, 1);           // mono
    put32(out, kRate);
    put32(out, kRate * 2);   // bytes per second
    put16(out, 2);           // bytes per frame
    put16(out, 16);          // bits per sample
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put32(out, data);
    for (std::int16_t s : pcm) put16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

} // namespace

int export_assets(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error from creating the directory is not examined: what counts is that a directory
    // stands here afterwards, so an existing one passes and a plain file of that name fails.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "%s\n", printable("export-assets: cannot create " + dir).c_str());
        return 1;
    }
    const std::filesystem::path base(dir);
    for (int sheet = 0; sheet < assets::sheet_count; ++sheet) {
        const assets::SheetInfo& info = assets::sheet_info(sheet);
        // Rounds to whole pixels but not below 1, so a sheet less than half a unit wide still
        // gives a picture.
        const int w = std::max(1, static_cast<int>(std::lround(info.width * kPixelsPerUnit)));
        const int h = std::max(1, static_cast<int>(std::lround(info.height * kPixelsPerUnit)));
        for (int frame = 0; frame < info.frames; ++frame) {
            const std::string path = (base / (std::string(info.name) + "_" + std::to_string(frame) + ".png")).string();
            if (!write_png(assets::sprite_svg(sheet, frame), w, h, path)) {
                std::fprintf(stderr, "%s\n", printable("export-assets: cannot write " + path + ": " + SDL_GetError()).c_str());
                return 1;
            }
        }
    }
    for (const std::string& name : assets::sound_names()) {
        const std::string path = (base / (name + ".wav")).string();
        if (!write_wav(assets::synthesize(name, kRate), path)) {
            std::fprintf(stderr, "%s\n", printable("export-assets: cannot write " + path).c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace vel
