#pragma once
// The real window: an SDL window and renderer, the display list rasterised onto it, and
// the system's events turned into the game's input (mouse and touch as the finger, the keys,
// the gamepads).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "backends/sdl/gamepads.hpp"
#include "platform/display_list.hpp"
#include "platform/input.hpp"
#include "platform/platform.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace vel {

class Rasterizer;
class TtfMetrics;

class SdlWindow : public FrameCapture {
public:
    SdlWindow();
    ~SdlWindow() override;
    // Opens a portrait window: the largest 9:16 window that fits the desktop's usable area,
    // unless a size is given. `vsync` off is for benchmarks.
    bool open(TtfMetrics& metrics, int w, int h, bool vsync, std::string& err);
    // The same in two parts, for a page that makes them in tasks of their own: the window (the
    // canvas), then its renderer (the drawing context).
    bool open_window(int w, int h, std::string& err);
    bool open_renderer(TtfMetrics& metrics, bool vsync, std::string& err);
    // Turns pending system events into input for the game. False once the window is closed.
    bool poll(std::vector<InputEvent>& out, const View& view);
    void present(const DisplayList& list);
    bool screenshot(const DisplayList& list, const std::string& path);
    // The share's snapshot: the canvas rectangle at the pixels the window shows it with.
    bool capture_png(const DisplayList& frame, const CanvasRect& r, std::vector<unsigned char>& png) override;
    SDL_Window* sdl_window() const { return window_; }
    void release_textures();
    // Whether presents wait for the display's refresh, and its refreshes a second (0 when
    // the system does not say).
    bool vsync() const;
    int refresh_rate() const;
    int width() const { return out_w_; }
    int height() const { return out_h_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Where the system tells of a gamepad before it can be used (a browser shows one to the page
    // at its first press), the gamepads start at the first look once `seen` says so, and none of
    // their start is spent before; elsewhere they start at the second look.
    void start_gamepads_when(std::function<bool()> seen) { pad_seen_ = std::move(seen); }

private:
    void set_icon();
    void to_canvas(double wx, double wy, const View& view, double& cx, double& cy) const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Rasterizer> raster_;
    TtfMetrics* metrics_ = nullptr;
    int out_w_ = 0, out_h_ = 0;
    int asked_w_ = 0, asked_h_ = 0;   // the window's size as made
    bool minimised_ = false;
    Gamepads gamepads_;
    std::function<bool()> pad_seen_;
    bool pads_started_ = false;
    int polls_ = 0;
    Key tab_sent_ = Key::tab;   // Tab or Shift+Tab, as its press was sent: its release goes the same
};

// The narrowest and lowest a window may be: the title's top row is 540 canvas units wide,
// and on a desktop a canvas unit across is a pixel.
constexpr int kMinWindowWidth = 540;
constexpr int kMinWindowHeight = 480;

// The size of the default window: the largest 9:16 rectangle inside w x h, widened to
// kMinWindowWidth where the space allows.
void portrait_fit(int avail_w, int avail_h, int& w, int& h);

} // namespace vel
