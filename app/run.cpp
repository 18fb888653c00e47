#include "app/run.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#if __has_include("app/export_assets.hpp")
#include "app/export_assets.hpp"
#define VELMORA_HAS_EXPORT 1
#endif
#include "app/host.hpp"
#include "app/numbers.hpp"
#include "app/screens.hpp"
#include "app/pacer.hpp"
#include "app/recorder.hpp"
#include "app/script.hpp"
#include "app/web.hpp"
#include "engine/game.hpp"
#include "engine/printable.hpp"
#include "backends/headless/recording.hpp"
#include "backends/headless/screenshot.hpp"
#include "backends/raster/ttf_metrics.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "backends/sdl/sdl_audio.hpp"
#include "backends/sdl/window.hpp"

namespace vel {

namespace {

// After a stall the window runs at most this many frames at once to catch up, and then lets
// the rest of the lost time go, rather than racing through a burst of frames.
constexpr int kMaxCatchUpSteps = 4;

// The iOS test has to come before the desktop one, because __APPLE__ is defined on both systems.
DeviceKind real_device() {
#if defined(__ANDROID__)
    return DeviceKind::android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return DeviceKind::ios;
#elif defined(_WIN32) || defined(__APPLE__)
    return DeviceKind::desktop;
#else
    return DeviceKind::linux_desktop;
#endif
}

std::string default_save_dir() {
    std::string dir;
    // SDL allocates the path and hands it over, so it is copied and freed here. A null result
    // leaves dir empty, and the current directory is used instead.
    if (char* p = SDL_GetPrefPath("Velmora", "velmora")) { dir = p; SDL_free(p); }
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir.empty() ? "." : dir;
}

// SIGTERM or SIGINT, once one has come; a headless run, or a script played in the window, stops
// at its next frame. (The window's own play hears them from SDL, as a request to close.)
volatile std::sig_atomic_t stop_requested = 0;
extern "C" void request_stop(int sig) { stop_requested = sig; }

// Runs the game headless: nothing is shown or heard, frames run as fast as they can.
class HeadlessHost : public Host {
public:
    HeadlessHost(const Options& o, TtfMetrics& metrics)
        : metrics_(metrics), capture_(metrics),
          services_([this](const std::string& t, const std::string& v) { game_->record_event(t, v); }) {
        Platform p{&metrics_, &audio_, &services_, &capture_};
        game_ = std::make_unique<Game>(p, o.save_dir);
        game_->on_quit = [this] { game_->record_event("quit"); };
    }
    Game& game() override { return *game_; }
    void start_game() override { if (!started_) { started_ = true; game_->start(); } }
    ScriptedServices& scripted() override { return services_; }
    bool frame() override {
        if (stop_requested) return false;
        game_->frame();
        audio_.tick(kFrameSeconds);
        return true;
    }
    int stop_signal() const override { return stop_requested; }
    bool screenshot(const std::string& path) override {
        return write_screenshot(game_->draw.list(), metrics_, game_->display_w, game_->display_h, path);
    }
    bool draw_trace(const std::string& path) override {
        return write_draw_trace(game_->draw.list(), metrics_, game_->display_w, game_->display_h, path);
    }

private:
    TtfMetrics& metrics_;
    HeadlessAudio audio_;
    HeadlessCapture capture_;
    ScriptedServices services_;
    bool started_ = false;
    // Declared last so that it is destroyed first: the Game was given pointers to the members
    // above.
    std::unique_ptr<Game> game_;
};

// Runs the game in its window, at a fixed 60 steps per second.
class WindowHost : public Host {
public:
    WindowHost(const Options& o, TtfMetrics& metrics, bool scripted)
        : metrics_(metrics), scripted_(scripted), desktop_(o.save_dir), recorded_(desktop_, recorder_),
          script_services_([this](const std::string& t, const std::string& v) { game_->record_event(t, v); }) {
        // A recorded play's facilities write what they tell the game into the recording.
        if (!o.record.empty()) recorder_.open(o.record);
        Services* services = scripted ? static_cast<Services*>(&script_services_)
                             : recorder_.is_open() ? static_cast<Services*>(&recorded_) : &desktop_;
        Platform p{&metrics_, &audio_, services, &window_};
        game_ = std::make_unique<Game>(p, o.save_dir);
        if (scripted) game_->on_quit = [this] { game_->record_event("quit"); };
        else game_->on_quit = [this] { open_ = false; };
        vsync_ = !o.no_vsync;
        max_frames_ = o.max_frames;
        if (!o.input_log.empty()) input_log_.open(o.input_log, std::ios::trunc);
        if (!o.pacing_log.empty()) pacing_log_.open(o.pacing_log, std::ios::trunc);
    }
    ~WindowHost() override { recorder_.finish(); }
    bool open(const Options& o, std::string& err) {
        if (!window_.open(metrics_, o.display_w, o.display_h, vsync_, err)) return false;
        if (scripted_) {
            // In place of SDL's handlers (set as it started), whose request to close a script
            // does not take: the script is the player.
            std::signal(SIGTERM, request_stop);
            std::signal(SIGINT, request_stop);
        }
        game_->display_w = window_.width();
        game_->display_h = window_.height();
        if (recorder_.is_open()) {
            // The recording names the display and the device the canvas rule saw, and pins the
            // seed and the clock, so that a replay lays out, draws and dates as this play did.
            const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
            game_->pin_seed(seed);
            game_->set_now(recorder_.header(*game_, seed, game_->now(), recorded_));
        }
        return true;
    }
    Game& game() override { return *game_; }
    void start_game() override { if (!started_) { started_ = true; game_->start(); } }
    ScriptedServices& scripted() override { return script_services_; }

    bool frame() override {
        if (scripted_ && stop_requested) return false;
        input();
        step();
        present();
        return open_;
    }
    int stop_signal() const override { return scripted_ ? static_cast<int>(stop_requested) : 0; }
    void set_display(int, int) override {}   // the window opened at the recording's size
    bool screenshot(const std::string& path) override { return window_.screenshot(game_->draw.list(), path); }
    bool draw_trace(const std::string& path) override {
        return write_draw_trace(game_->draw.list(), metrics_, window_.width(), window_.height(), path);
    }
    bool is_open() const { return open_; }

    // The real-time loop. With vsync, one present per refresh of the display and the fixed
    // 60 Hz steps counted against the refreshes (see Pacer); while the display's rate is not
    // known yet, and without vsync, the steps follow a monotonic clock, with a few catch-up
    // steps at most after a stall.
    void play(long max_frames) {
        using clock = std::chrono::steady_clock;
        const auto step_len = std::chrono::duration<double>(kFrameSeconds);
        const auto start = clock::now();
        auto last = start;
        std::chrono::duration<double> acc{0};
        Pacer pacer(window_.vsync() ? window_.refresh_rate() : 0);
        // vsync_ is what was asked for and window_.vsync() what the window reports; presents can
        // set the pace only when both hold.
        bool paced = vsync_ && window_.vsync();
        int due = paced ? 1 : -1;   // steps before the next present; -1: the clock says
        while (open_ && (max_frames < 0 || frames_ < max_frames)) {
            input();
            if (due < 0) {
                const auto now = clock::now();
                acc += now - last;
                last = now;
                // Replaces the measured time with exactly one step, so each pass runs one step and
                // does not sleep.
                if (!vsync_ && max_frames >= 0) acc = step_len;   // benchmark: as fast as it goes
                due = 0;
                // Takes out whole steps and keeps the remainder for the next pass: 0.040 s holds
                // two steps of 1/60 s and leaves about 0.0067 s.
                while (acc >= step_len && due < kMaxCatchUpSteps) {
                    acc -= step_len;
                    ++due;
                }
                // Drops what is still owed once the limit is reached: a stall of half a second
                // owes 30 steps, of which 4 run and 26 are let go.
                if (due == kMaxCatchUpSteps) acc = std::chrono::duration<double>(0);
            }
            // The conditions are tested again before each step, since the game may quit in the
            // middle of a batch or reach the limit: with 98 of 100 frames run and 4 due, only 2
            // run.
            for (int i = 0; i < due && open_ && (max_frames < 0 || frames_ < max_frames); ++i) step();
            // While paced, a present happens even with no step due, because waiting for the
            // display is what times the loop and what the pacer counts.
            if (paced || due > 0) {
                present();
                const auto now = clock::now();
                if (pacing_log_.is_open())
                    pacing_log_ << std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count() << " "
                                << due << "\n";
                if (paced) {
                    // The time is taken after the present has returned, and the answer is the
                    // number of steps for the next pass. While the pacer is still measuring it
                    // answers -1, which sends that pass to the clock.
                    due = pacer.presented(std::chrono::duration<double>(now - start).count());
                    // Presents that do not wait for the display leave the steps to the clock.
                    if (!pacer.known() && !pacer.measuring()) paced = false;
                    if (pacer.early()) SDL_Delay(1);
                    // Skips the reset at the foot of the loop, which would throw away the pacer's
                    // count; the unpaced path needs that reset to read the clock again on each
                    // pass.
                    continue;
                }
            } else {
                // Between frames, let the system hand over its events, so each one carries the
                // time it really arrived; the next frame still reads them in order.
                SDL_PumpEvents();
                SDL_Delay(1);
            }
            due = -1;
        }
    }

private:
    // The system's events since the last look, for the step that comes next: a press is
    // credited to the step on screen when it arrived.
    void input() {
        std::vector<InputEvent> input;
        open_ = window_.poll(input, game_->draw.view()) && open_;
        // Under a script the script is the player; the window only shows the game.
        for (auto& e : input) {
            if (!scripted_) {
                game_->queue(e);
                recorder_.input(e);
            }
            if (input_log_.is_open() && is_press(e))
                input_log_ << "press at " << e.time_ms << " ms, read at " << SDL_GetTicks()
                           << " ms; on screen: frame " << (frames_ - 1) << " with the bar at "
                           << shown_percentage_ << "\n";
        }
    }
    // A press of the pointer, or of a key or gamepad button that presses the focus.
    static bool is_press(const InputEvent& e) {
        using T = InputEvent::Type;
        return e.type == T::Press || (e.type == T::KeyDown && (e.key == Key::space || e.key == Key::enter)) ||
               (e.type == T::PadDown && e.pad == PadButton::a);
    }
    void step() {
        game_->display_w = window_.width();
        game_->display_h = window_.height();
        const double block_before = game_->st.percentage_block;
        game_->frame();
        ++frames_;
        recorder_.frame_done();
        audio_.tick(kFrameSeconds);
        if (game_->draw.release_textures_requested) {
            window_.release_textures();
            game_->draw.release_textures_requested = false;
        }
        if (input_log_.is_open() && block_before == 0 && game_->st.percentage_block == 1) {
            frozen_ = true;
            frozen_at_ = game_->st.percentage;
            frozen_frame_ = frames_ - 1;
        }
    }
    void present() {
        window_.present(game_->draw.list());
        shown_percentage_ = game_->st.percentage;
        if (frozen_) {
            frozen_ = false;
            input_log_ << "frozen at " << frozen_at_ << " in frame " << frozen_frame_ << ", presented at "
                       << SDL_GetTicks() << " ms\n" << std::flush;
        }
        if (!first_frame_told_ && frames_ >= 1 && max_frames_ >= 0) {
            // For the start-up benchmark: when the first frame reached the screen.
            first_frame_told_ = true;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::printf("first frame presented at %lld ns\n", static_cast<long long>(ns));
            std::fflush(stdout);
        }
    }
    TtfMetrics& metrics_;
    bool scripted_;
    bool started_ = false;
    bool vsync_ = true;
    bool open_ = true;
    long frames_ = 0;
    bool first_frame_told_ = false;
    long max_frames_ = -1;
    bool frozen_ = false;
    double frozen_at_ = 0;
    long frozen_frame_ = 0;
    SdlAudio audio_;
    DesktopServices desktop_;
    Recorder recorder_;
    RecordedServices recorded_;
    ScriptedServices script_services_;
    SdlWindow window_;
    std::unique_ptr<Game> game_;
    std::ofstream input_log_;
    std::ofstream pacing_log_;
    double shown_percentage_ = 0;
};

bool read_script(const Options& o, std::vector<std::string>& lines) {
    std::string why;
    if (ScriptRunner::read_file(o.script, lines, why)) return true;
    std::cerr << printable("script line 0: " + o.script + ": cannot read the script: " + why) << std::endl;
    return false;
}

// `given`: the options as the command line gave them, before a recording's display sized
// the window.
int run_script(Host& host, const Options& o, const Options& given, const std::vector<std::string>& lines) {
    if (!o.dump.empty()) std::ofstream(o.dump, std::ios::trunc);
    ScriptRunner runner(host, o.dump);
    runner.given(given.display_w, given.display_h, given.device);
    return runner.run(lines, std::cerr);
}

} // namespace

void configure(Game& g, const Options& o, bool headless) {
    // The platform's own kind stands unless --device names another; an empty option changes
    // nothing. On Linux, "--device desktop" therefore gives desktop in place of linux_desktop.
    g.device = real_device();
    if (o.device == "desktop") g.device = DeviceKind::desktop;
    else if (o.device == "android") g.device = DeviceKind::android;
    else if (o.device == "ios") g.device = DeviceKind::ios;
    // With no window to report a size, each side falls back on its own default, so a width of 0
    // becomes 720 even if a height was given. A windowed game gets its size in WindowHost::open.
    if (headless) {
        g.display_w = o.display_w > 0 ? o.display_w : 720;
        g.display_h = o.display_h > 0 ? o.display_h : 1280;
    }
    install_rooms(g);
}

bool parse_options(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) { err = a + " needs a value"; return false; }
            out = argv[++i];
            // An empty value (an unset variable in a script) is no folder, file or number, and
            // never stands for the default.
            if (out.empty()) { err = a + " needs a value, found an empty one"; return false; }
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--version") o.version = true;
        else if (a == "--no-vsync") o.no_vsync = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--save-dir") { if (!value(o.save_dir)) return false; }
        else if (a == "--dump") { if (!value(o.dump)) return false; }
        else if (a == "--record") { if (!value(o.record)) return false; }
        else if (a == "--input-log") { if (!value(o.input_log)) return false; }
        else if (a == "--pacing-log") { if (!value(o.pacing_log)) return false; }
        else if (a == "--export-assets") { if (!value(o.export_assets)) return false; }
        else if (a == "--device") {
            if (!value(o.device)) return false;
            if (o.device != "desktop" && o.device != "android" && o.device != "ios") {
                err = "--device takes desktop, android or ios";
                return false;
            }
        } else if (a == "--display") {
            std::string s;
            if (!value(s)) return false;
            int w = 0, h = 0;
            if (!display_size(s, w, h)) {
                err = "--display takes WxH, each side " + describe(kDisplaySide) + ", for example 720x1280; found " + s;
                return false;
            }
            o.display_w = w;
            o.display_h = h;
        } else if (a == "--frames") {
            std::string s;
            if (!value(s)) return false;
            constexpr NumberRange kFrameLimit{0, kExactWhole, true};
            const auto n = read_number(s, kFrameLimit);
            if (!n) {
                err = "--frames takes " + describe(kFrameLimit) + "; found " + s;
                return false;
            }
            o.max_frames = static_cast<long>(*n);
        } else if (a == "--help" || a == "-h") {
            err = "";
            return false;
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    // A headless run with nothing to run would go on for ever, unseen.
    if (o.headless && o.script.empty() && o.max_frames < 0 && o.export_assets.empty() && !o.version) {
        err = "--headless needs --script FILE or --frames N";
        return false;
    }
    return true;
}

int run(const Options& opts) {
    Options o = opts;
    if (!o.export_assets.empty()) {
#ifdef VELMORA_HAS_EXPORT
        return export_assets(o.export_assets);
#else
        std::cerr << "velmora: this build cannot export assets" << std::endl;
        return 2;
#endif
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the loop; scripted and headless runs (under node) do not.
    if (!o.headless && o.script.empty()) return run_web();
#endif
    if (o.save_dir.empty()) o.save_dir = default_save_dir();
    std::error_code ec;
    std::filesystem::create_directories(o.save_dir, ec);

    if (SDL_Init(SDL_INIT_EVENTS) != 0 && !o.headless) {
        std::cerr << printable(std::string("velmora: ") + SDL_GetError()) << std::endl;
        return 3;
    }
    // A script is read once (it may be a pipe), before a window opens: a recording's display
    // is the window's size.
    std::vector<std::string> lines;
    if (!o.script.empty() && !read_script(o, lines)) {
        SDL_Quit();
        return 2;
    }
    const Options given = o;
    if (!o.headless && !o.script.empty()) ScriptRunner::leading_display(lines, o.display_w, o.display_h);
    int rc = 0;
    {
        TtfMetrics metrics;
        if (!metrics.ok()) {
            std::cerr << printable("velmora: " + metrics.error()) << std::endl;
            return 3;
        }
        if (o.headless) {
            // In place of SDL's own handlers, which only post a request to close that no
            // window is there to read.
            std::signal(SIGTERM, request_stop);
            std::signal(SIGINT, request_stop);
            HeadlessHost host(o, metrics);
            configure(host.game(), o, true);
            if (!o.script.empty()) {
                rc = run_script(host, o, given, lines);
            } else {
                host.start_game();
                for (long f = 0; o.max_frames < 0 || f < o.max_frames; ++f)
                    if (!host.frame()) break;
                if (const int sig = host.stop_signal()) {
                    std::cerr << "velmora: stopped by " << (sig == SIGINT ? "SIGINT" : "SIGTERM") << std::endl;
                    rc = 128 + sig;
                }
            }
        } else {
            WindowHost host(o, metrics, !o.script.empty());
            configure(host.game(), o, false);
            std::string err;
            if (!host.open(o, err)) {
                std::cerr << printable("velmora: cannot open the window: " + err) << std::endl;
                return 3;
            }
            if (!o.script.empty()) {
                rc = run_script(host, o, given, lines);
            } else {
                host.start_game();
                host.play(o.max_frames);
            }
        }
    }
    TTF_Quit();
    SDL_Quit();
    return rc;
}

} // namespace vel
