// The yardstick for the game's start-up and frame cost: a bare SDL2 program that creates the
// same window and renderer and draws six rectangles and one line of text per frame.
// Usage: bare_sdl FONT_FILE FRAMES [WxH]
#include <SDL.h>
#include <SDL_ttf.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// Sets up a window, a renderer with a software fallback, a font and one text texture, then repeats
// an identical frame as often as asked. Each pass drains the events, clears, fills, copies the
// text and presents; nothing carries over that changes the picture. After the first present it
// prints the system clock in nanoseconds. It returns 2 for missing arguments and 3 when set-up
// fails.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_sdl FONT_FILE FRAMES [WxH]\n");
        return 2;
    }
    const long frames = std::atol(argv[2]);
    int w = 720, h = 1280;
    // "540x960" sets both; text that doesn't start with a number keeps the defaults.
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &w, &h);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 3;
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    TTF_Font* font = TTF_OpenFont(argv[1], 58);
    if (!win || !r || !font) return 3;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "VELMORA", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(r, s);
    // Centred across the window and on y 569: a text 300 by 60 in a width of 720 lands at 210,
    // 539. The surface's size must be read before it is freed.
    const SDL_Rect text_rect{(w - s->w) / 2, 569 - s->h / 2, s->w, s->h};
    SDL_FreeSurface(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const SDL_Rect rects[6] = {{0, 0, w, h},      {60, 621, 600, 40}, {70, 631, 580, 20},
                                   {60, 621, 10, 40}, {650, 621, 10, 40}, {60, 662, 600, 6}};
        for (int i = 0; i < 6; ++i) {
            // Even entries are orange and odd ones white, so the colour changes before every fill.
            // Entry 0 covers the whole w by h area.
            if (i % 2) SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
            else SDL_SetRenderDrawColor(r, 235, 137, 33, 255);
            SDL_RenderFillRect(r, &rects[i]);
        }
        SDL_RenderCopy(r, text, nullptr, &text_rect);
        SDL_RenderPresent(r);
        if (f == 0) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::printf("first frame presented at %lld ns\n", static_cast<long long>(ns));
            std::fflush(stdout);
        }
    }
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
