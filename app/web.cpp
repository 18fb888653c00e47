// The game in a web page: the browser's frames drive the loop (emscripten_set_main_loop, no
// ASYNCIFY), the save folder lives in the browser's storage, and the facilities are the
// browser's (backends/web).
//
// The device is reported from the page's canvas rule, never as the Linux desktop the
// browser may run on: a page that is taller than wide on a touch screen uses the phone's
// rule and reports `ios` on Apple's phones and tablets and `android` on every other one;
// any other page uses the desktop rule and reports `desktop`.
#include "app/web.hpp"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include "app/host.hpp"
#include "app/screens.hpp"
#include "app/script.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"
#include "engine/printable.hpp"
#include "engine/save_file.hpp"
#include "backends/headless/recording.hpp"
#include "backends/raster/ttf_metrics.hpp"
#include "backends/sdl/sdl_audio.hpp"
#include "backends/sdl/window.hpp"
#include "backends/web/page_browser.hpp"
#include "backends/web/web_services.hpp"
#include "backends/web/web_sounds.hpp"
#include "version.hpp"

namespace vel {

namespace {

constexpr double kStepMs = 1000.0 / 60.0;

// One line on the console, whatever bytes a path or a library's message holds.
void tell(const std::string& line) { std::fprintf(stderr, "%s\n", printable(line).c_str()); }

class WebHost : public Host {
public:
    WebHost(const std::string& save_dir, TtfMetrics& metrics)
        : metrics_(metrics), audio_(SdlAudio::Later{}), services_(browser_, save_dir),
          scripted_([](const std::string&, const std::string&) {}) {
        game_ = std::make_unique<Game>(Platform{&metrics_, &audio_, &services_, &window_}, save_dir);
        game_->on_quit = [this] { quit_ = true; };
        // Every save reaches the browser's storage at once.
        game_->save().on_stored = [] { sync_storage(); };
        services_.game_service().on_stored = [] { sync_storage(); };
        connect_page(&services_);
        // A browser shows a gamepad to the page only at its first press: until the page has seen
        // one, SDL's gamepad support (and the reading of its table of gamepads) waits.
        window_.start_gamepads_when(page_saw_gamepad);
    }
    ~WebHost() override { connect_page(nullptr); }

    // The canvas, its drawing context (WebGL) and the audio context, each in a task of its own.
    bool open_canvas(std::string& err) {
        follow_page();
        return window_.open_window(layout_.css_w, layout_.css_h, err);
    }
    bool open_renderer(std::string& err) {
        if (!window_.open_renderer(metrics_, true, err)) return false;
        game_->display_w = window_.width();
        game_->display_h = window_.height();
        install_rooms(*game_);
        return true;
    }
    void open_audio() { audio_.open(); }
    void storage_ready(bool kept) {
        storage_ready_ = true;
        if (!kept) storage_refused();
    }
    // The browser keeps nothing (private mode, no room left): play goes on, and the player
    // is told once, as on a desktop whose disk refuses the save.
    void storage_refused() {
        if (told_not_kept_) return;
        told_not_kept_ = true;
        tell("velmora: the browser does not keep " + game_->save().path() + ": progress is not being saved");
        game_->notice(kSaveUnwritableNotice);
    }

    Game& game() override { return *game_; }
    void start_game() override {
        if (!started_) {
            started_ = true;
            game_->start();
        }
    }
    ScriptedServices& scripted() override { return scripted_; }
    bool frame() override {
        step();
        return !quit_;
    }
    bool screenshot(const std::string&) override { return false; }

    // One of the browser's frames: the fixed 60 steps a second from the time that passed,
    // shown once. At 60 Hz every frame of the browser shows one new step, at 120 Hz every
    // step stays for two; a quarter of a step of slack absorbs the jitter of the browser's
    // clock. After a stall (a hidden tab) at most four steps catch up.
    //
    // The first step is spread over frames, so that none holds the page for long: a frame for
    // the browser alone (the new canvas's first commit), then the game starts (the save read,
    // the title built), runs its first step (its texts measured), and that step is drawn (its
    // textures made, the drawing context's programs built).
    void browser_frame(double now_ms) {
        if (!storage_ready_ || quit_) return;
        if (first_ == First::settle) {
            first_ = First::start;
            return;
        }
        if (first_ == First::start) {
            start_game();
            first_ = First::step;
            return;
        }
        if (first_ == First::step) {
            advance();
            first_ = First::show;
            return;
        }
        if (first_ == First::show) {
            first_ = First::shown;
            show();
            page_started();
            last_ms_ = now_ms;
            // The sounds follow the first frame, asked for in a task of their own; each plays
            // from the moment it is there. An effect is decoded at its first play, as a track is
            // opened: decoding them all as they come would load the page's first seconds.
            emscripten_async_call([](void* host) {
                auto* h = static_cast<WebHost*>(host);
                fetch_sounds([h](const std::string&) { ++h->arrived_; });
            }, this, 0);
            return;
        }
        acc_ms_ += now_ms - last_ms_;
        last_ms_ = now_ms;
        int steps = static_cast<int>(std::floor((acc_ms_ + kStepMs / 4) / kStepMs));
        acc_ms_ -= steps * kStepMs;
        if (steps > 4) {
            steps = 4;
            acc_ms_ = 0;
        }
        for (int i = 0; i < steps && !quit_; ++i) step();
        if (steps > 0) ++shown_;
        if (quit_) {
            audio_.stop_all();
            emscripten_cancel_main_loop();
            page_ended();
        }
    }
    long frames() const { return game_->frame_count(); }
    long shown() const { return shown_; }
    // The sounds that have arrived, and the track in the stream (waiting for its file or heard).
    int sounds_arrived() const { return arrived_; }
    SdlAudio& audio() { return audio_; }

    // A hidden page gets no frames and is silent; the game hears that it was away when it
    // comes back.
    void visibility(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        SDL_PauseAudio(hidden ? 1 : 0);
        if (!hidden && started_) game_->queue({InputEvent::Type::Pause});
    }

private:
    // Size, canvas rule and device from the page, once a browser frame.
    void follow_page() {
        layout_ = page_layout();
        if (!layout_.phone) game_->device = DeviceKind::desktop;
        else game_->device = layout_.apple ? DeviceKind::ios : DeviceKind::android;
    }

    void step() {
        advance();
        show();
    }
    // A step of the game, from the input that came.
    void advance() {
        follow_page();
        std::vector<InputEvent> input;
        window_.poll(input, game_->draw.view());
        for (InputEvent& e : input) {
            // The browser's Escape is the back key; a page is not quit from the keyboard.
            if ((e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) && e.key == Key::escape)
                e.key = Key::backspace;
            game_->queue(e);
        }
        game_->display_w = window_.width();
        game_->display_h = window_.height();
        game_->frame();
        audio_.tick(1.0 / 60.0);
    }
    // That step on the canvas, and the page's margins in its scheme's colour.
    void show() {
        if (game_->draw.release_textures_requested) {
            window_.release_textures();
            game_->draw.release_textures_requested = false;
        }
        window_.present(game_->draw.list());
        Color c;
        if (scheme_color(game_->st.pallete, c) && !(has_bg_ && c == bg_)) {
            bg_ = c;
            has_bg_ = true;
            page_background(c.r, c.g, c.b);
        }
    }

    TtfMetrics& metrics_;
    SdlAudio audio_;
    SdlWindow window_;
    PageBrowser browser_;
    WebServices services_;
    ScriptedServices scripted_;
    std::unique_ptr<Game> game_;
    PageLayout layout_;
    bool storage_ready_ = false;
    bool started_ = false;
    enum class First { settle, start, step, show, shown } first_ = First::settle;
    bool quit_ = false;
    bool hidden_ = false;
    bool told_not_kept_ = false;
    double last_ms_ = 0, acc_ms_ = 0;
    long shown_ = 0;   // browser frames that showed a new step
    int arrived_ = 0;  // sound files fetched and taken
    Color bg_;
    bool has_bg_ = false;
};

// The page outlives main(): the host and what it uses stay for as long as the tab is open.
std::unique_ptr<TtfMetrics> g_metrics;
std::unique_ptr<WebHost> g_host;
std::unique_ptr<ScriptRunner> g_probe;
std::string g_probe_text;

std::string save_dir() {
    std::string dir;
    if (char* p = SDL_GetPrefPath("Velmora", "velmora")) {
        dir = p;
        SDL_free(p);
    }
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir.empty() ? "/save" : dir;
}

// The start, one piece a task, so that no task holds the page for long (a phone's browser
// answers no touch while one runs): the fonts; the game, and the request for the saved folder;
// the canvas; its drawing context; the audio context. They are tasks of their own rather than
// browser frames, so that what the browser does at a frame (the canvas's first commit among
// it) does not add to one of them. The browser's frames drive the game from then on; it starts
// once the browser has handed back the saved folder.
enum class Boot { fonts, game, canvas, renderer, audio };
Boot g_boot = Boot::fonts;
double g_boot_ms = 0;   // when the start began

// How long after the start began the audio context waits for the browser's answer about its
// audio devices (page.js asks as the page opens, which makes the context quick to make; without
// an answer it is made all the same). On a network the answer has long come by then.
constexpr double kAudioWaitMs = 500;

void browser_frame() { g_host->browser_frame(emscripten_get_now()); }

void boot(void*) {
    switch (g_boot) {
    case Boot::fonts:
        g_metrics = std::make_unique<TtfMetrics>();
        if (!g_metrics->ok()) return tell("velmora: " + g_metrics->error());
        g_boot = Boot::game;
        break;
    case Boot::game: {
        const std::string dir = save_dir();
        g_host = std::make_unique<WebHost>(dir, *g_metrics);
        // The game starts once the browser has handed back the saved folder (or refused).
        mount_storage(dir, [](bool kept) { g_host->storage_ready(kept); }, [] { g_host->storage_refused(); });
        g_boot = Boot::canvas;
        break;
    }
    case Boot::canvas:
    case Boot::renderer: {
        std::string err;
        if (!(g_boot == Boot::canvas ? g_host->open_canvas(err) : g_host->open_renderer(err)))
            return tell("velmora: cannot open the canvas: " + err);
        g_boot = g_boot == Boot::canvas ? Boot::renderer : Boot::audio;
        break;
    }
    case Boot::audio:
        if (!page_audio_ready() && emscripten_get_now() - g_boot_ms < kAudioWaitMs) {
            emscripten_async_call(boot, nullptr, 10);
            return;
        }
        g_host->open_audio();
        emscripten_set_main_loop(browser_frame, 0, 0);
        return;
    }
    emscripten_async_call(boot, nullptr, 0);
}

} // namespace

int run_web() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        tell(std::string("velmora: ") + SDL_GetError());
        return 3;
    }
    g_boot_ms = emscripten_get_now();
    emscripten_async_call(boot, nullptr, 0);
    return 0;
}

} // namespace vel

// For the page and its tests: the state of the game as scripted play's dump gives it, and
// the count of frames run.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* velmora_dump() {
    if (!vel::g_host) return "{}";
    if (!vel::g_probe) vel::g_probe = std::make_unique<vel::ScriptRunner>(*vel::g_host, "");
    vel::g_probe_text = vel::g_probe->dump_json();
    return vel::g_probe_text.c_str();
}
EMSCRIPTEN_KEEPALIVE void velmora_visibility(int hidden) {
    if (vel::g_host) vel::g_host->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE double velmora_frames() { return vel::g_host ? static_cast<double>(vel::g_host->frames()) : 0; }
EMSCRIPTEN_KEEPALIVE double velmora_shown() { return vel::g_host ? static_cast<double>(vel::g_host->shown()) : 0; }
EMSCRIPTEN_KEEPALIVE const char* velmora_version() { return vel::version; }
// The sounds as the page's tests see them: how many files arrived, the track in the music
// stream, whether it still waits for its file, and whether it is heard (there and unpaused).
EMSCRIPTEN_KEEPALIVE const char* velmora_sound_state() {
    static std::string out;
    if (!vel::g_host) return "{}";
    vel::SdlAudio& a = vel::g_host->audio();
    const std::string track = a.music_track();
    out = "{\"arrived\": " + std::to_string(vel::g_host->sounds_arrived()) + ", \"track\": \"" + track +
          "\", \"waiting\": " + (a.music_waiting() ? "true" : "false") +
          ", \"sounding\": " + (!track.empty() && a.sounding(track) && !a.music_waiting() ? "true" : "false") + "}";
    return out.c_str();
}
}

#endif
