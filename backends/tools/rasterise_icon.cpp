// Build tool: rasterises the game's icon (an SVG file of ours) with SDL_image, the same
// rasteriser the game uses for its sprites, and writes the pixels as a C++ source, so the
// window gets its icon without any work at launch. It runs on the machine that builds, so it
// stands beside the backends that see SDL, in a folder of build tools that no layer links.
//   rasterise_icon ICON.svg SIZE OUT.cpp [PREVIEW.png]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: rasterise_icon ICON.svg SIZE OUT.cpp [PREVIEW.png]\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "rasterise_icon: SIZE must be from 1 to 1024\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream svg;
    svg << in.rdbuf();
    if (!in || svg.str().empty()) {
        std::fprintf(stderr, "rasterise_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text = svg.str();
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (!rgba || rgba->w != size || rgba->h != size) {
        std::fprintf(stderr, "rasterise_icon: cannot rasterise %s at %d: %s\n", argv[1], size, SDL_GetError());
        return 1;
    }
    if (argc == 5 && IMG_SavePNG(rgba, argv[4]) != 0) {
        std::fprintf(stderr, "rasterise_icon: cannot write %s: %s\n", argv[4], SDL_GetError());
        return 1;
    }

    std::ostringstream out;
    out << "// Generated from assets/icon/velmora.svg by backends/tools/rasterise_icon.cpp. Do not edit.\n"
        << "#include \"assets/icon/window_icon.hpp\"\n\nnamespace vel::assets {\n\n"
        << "const int window_icon_size = " << size << ";\n"
        << "const unsigned char window_icon_rgba[] = {";
    SDL_LockSurface(rgba);
    for (int y = 0; y < size; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        out << "\n   ";
        for (int x = 0; x < size * 4; ++x) out << ' ' << static_cast<int>(row[x]) << ',';
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out << "\n};\n\n} // namespace vel::assets\n";

    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "rasterise_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
