// The yardstick for the game's frame: a bare SDL2 program that draws what one frame of the
// game draws (the trace a script's `drawlist` writes), the cheap way: one clear, the opaque
// rectangles unblended, the texts and sprites as textures made once. It opens the same window
// and renderer as the game and is linked with the same libraries.
// Usage: bare_list TRACE FRAMES [--vsync] [--pacing-log FILE]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Walks the trace's lines twice: before the window exists, for its size, and after the renderer
// exists, to turn fill, text and sprite lines into ops in file order, which is also the paint
// order. Ops only borrow their textures; the map in main owns them, so ops with the same key share
// one. The frame loop then replays the ops without parsing or loading, and sets blend, colour and
// alpha anew for each, because that state stays on the renderer and on shared textures. It returns
// 2 for bad usage or an empty trace, 3 when SDL set-up fails.
struct Op {
    enum { Fill, Copy } kind;
    SDL_Rect rect{};               // fill
    SDL_Color color{};             // fill colour, or the texture's colour and alpha
    SDL_Texture* tex = nullptr;    // copy
    bool whole = true;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    // Texts leave this at 0,0 and it is still passed to the copy, so they turn about the top left
    // corner of dst; a null centre would turn them about the middle.
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// A file that can't be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_list TRACE FRAMES [--vsync] [--pacing-log FILE]\n");
        return 2;
    }
    const std::string trace = argv[1];
    const long frames = std::atol(argv[2]);
    bool vsync = false;
    std::ofstream pacing;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--vsync") vsync = true;
        else if (a == "--pacing-log" && i + 1 < argc) pacing.open(argv[++i]);
    }
    std::ifstream in(trace);
    std::string line;
    int w = 720, h = 1280;
    SDL_Color ground{0, 0, 0, 255};
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // A missing file and an empty one look the same here: neither yields a line.
    if (lines.empty()) {
        std::fprintf(stderr, "bare_list: cannot read %s\n", trace.c_str());
        return 2;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 3;
    // Lines that don't match leave w and h alone, so 720 by 1280 stands without a size line, and
    // the last of several wins.
    for (const std::string& l : lines) std::sscanf(l.c_str(), "size %d %d", &w, &h);
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                      (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!win || !r) return 3;

    // The textures, made once.
    std::map<std::string, TTF_Font*> fonts;
    // A failed load is stored as null, so the same key isn't tried again.
    std::map<std::string, SDL_Texture*> textures;
    std::vector<Op> ops;
    for (const std::string& l : lines) {
        std::istringstream words(l);
        std::string kind;
        words >> kind;
        if (kind == "clear") {
            int cr, cg, cb;
            words >> cr >> cg >> cb;
            // Only the ground colour is kept, not an op: the clear comes first in the frame
            // wherever its line stands, and the last such line counts.
            ground = {Uint8(cr), Uint8(cg), Uint8(cb), 255};
        } else if (kind == "fill") {
            Op op{Op::Fill};
            int cr, cg, cb, ca;
            words >> op.rect.x >> op.rect.y >> op.rect.w >> op.rect.h >> cr >> cg >> cb >> ca;
            op.color = {Uint8(cr), Uint8(cg), Uint8(cb), Uint8(ca)};
            ops.push_back(op);
        } else if (kind == "text") {
            // The text is all that follows the first tab, so it may hold spaces; the fields before
            // it are split at blanks.
            const size_t tab = l.find('\t');
            std::string file, text = tab == std::string::npos ? "" : l.substr(tab + 1);
            int px, cr, cg, cb, ca;
            Op op{Op::Copy};
            words >> file >> px >> cr >> cg >> cb >> ca >> op.dst.x >> op.dst.y >> op.dst.w >> op.dst.h >> op.angle;
            op.color = {Uint8(cr), Uint8(cg), Uint8(cb), Uint8(ca)};
            // Colour is left out of the key because the glyphs are rendered white and tinted when
            // drawn: a red of 235 gives 255 * 235 / 255 = 235. One word in two colours needs one
            // texture.
            const std::string key = file + " " + std::to_string(px) + " " + text;
            if (!textures.count(key)) {
                TTF_Font*& f = fonts[file + " " + std::to_string(px)];
                if (!f) f = TTF_OpenFont(file.c_str(), px);
                SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
                textures[key] = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
                if (s) SDL_FreeSurface(s);
            }
            op.tex = textures[key];
            if (op.tex) ops.push_back(op);
        } else if (kind == "sprite") {
            int sheet, frame, pw, ph, flip, ca, additive;
            Op op{Op::Copy};
            op.whole = false;
            words >> sheet >> frame >> pw >> ph >> op.src.x >> op.src.y >> op.src.w >> op.src.h >> op.dst.x >> op.dst.y >>
                op.dst.w >> op.dst.h >> op.angle >> op.centre.x >> op.centre.y >> flip >> ca >> additive;
            op.color = {255, 255, 255, Uint8(ca)};
            op.flip = static_cast<SDL_RendererFlip>(flip);
            op.blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            // The size is in the key because the SVG is rasterised at pw by ph. The source
            // rectangle isn't, so ops can cut different parts from one texture.
            const std::string key = "sprite " + std::to_string(sheet) + " " + std::to_string(frame) + " " +
                                    std::to_string(pw) + " " + std::to_string(ph);
            if (!textures.count(key)) {
                // For a trace "a.txt", sheet 3 and frame 1 this reads "a.txt.sprite-3-1.svg".
                const std::string svg = slurp(trace + ".sprite-" + std::to_string(sheet) + "-" + std::to_string(frame) + ".svg");
                // The stream reads svg's own bytes without a copy, so svg must outlive it. Empty
                // data gives a null stream, and the sprite's op is then dropped.
                SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
                SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
                if (rw) SDL_RWclose(rw);
                textures[key] = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
                if (s) SDL_FreeSurface(s);
            }
            op.tex = textures[key];
            if (op.tex) ops.push_back(op);
        }
    }

    // Taken after the textures are made, so the pacing times leave loading out.
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        // Events are drained and dropped; only the frame count ends the run.
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, ground.r, ground.g, ground.b, 255);
        SDL_RenderClear(r);
        for (const Op& op : ops) {
            if (op.kind == Op::Fill) {
                // At alpha 255 blending would give the same pixels, so it is switched off for
                // those fills.
                SDL_SetRenderDrawBlendMode(r, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderFillRect(r, &op.rect);
            } else {
                SDL_SetTextureBlendMode(op.tex, op.blend);
                SDL_SetTextureColorMod(op.tex, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.tex, op.color.a);
                SDL_RenderCopyExF(r, op.tex, op.whole ? nullptr : &op.src, &op.dst, op.angle, &op.centre, op.flip);
            }
        }
        SDL_RenderPresent(r);
        if (pacing.is_open())
            pacing << std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()
                   << " 1\n";
        if (f == 0) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::printf("first frame presented at %lld ns\n", static_cast<long long>(ns));
            std::fflush(stdout);
        }
    }
    // Textures go before the renderer that made them, and fonts before TTF_Quit.
    for (auto& [k, t] : textures) if (t) SDL_DestroyTexture(t);
    for (auto& [k, f] : fonts) if (f) TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
