#pragma once
// A headless game for tests: the real fonts, recorded audio, scripted facilities, and a
// save folder of its own; with the steps tests take again and again (a tap on an element,
// frames until something holds).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include "app/screens.hpp"
#include "engine/game.hpp"
#include "backends/headless/recording.hpp"
#include "backends/headless/screenshot.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace vel::test {

// A fresh folder of its own under the system's temporary folder, removed with everything in
// it when the test is done.
struct TempDir {
    explicit TempDir(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("velmora-" + name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& file) const { return path + "/" + file; }
    std::string path;   // empty if the folder could not be made
};

// A whole file as bytes ("" if it cannot be read), and a file written with exactly these bytes.
inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct HeadlessGame {
    explicit HeadlessGame(const std::string& name, DeviceKind device = DeviceKind::android, int w = 720, int h = 1280)
        : temp(name), dir(temp.path), metrics(VELMORA_FONT_DIR), capture(metrics),
          services([this](const std::string& t, const std::string& v) { game->record_event(t, v); }) {
        game = std::make_unique<Game>(Platform{&metrics, &audio, &services, &capture}, dir);
        game->device = device;
        game->display_w = w;
        game->display_h = h;
        game->pin_seed(1234);
    }
    ~HeadlessGame() { game.reset(); }
    void start() {
        install_rooms(*game);
        game->start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame();
            audio.tick(kFrameSeconds);
        }
    }
    // A press on the centre of the element, one frame, the release there, one frame.
    void tap(const Element* e) {
        const double x = e->x + e->w / 2, y = e->y + e->h / 2;
        game->queue({InputEvent::Type::Press, x, y});
        frames(1);
        game->queue({InputEvent::Type::Release, x, y});
        frames(1);
    }
    // Runs frames until `done` holds (tested before the first frame and after each), at most
    // `max_frames` of them; whether it came to hold.
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    TempDir temp;
    std::string dir;
    TtfMetrics metrics;
    HeadlessAudio audio;
    HeadlessCapture capture;
    ScriptedServices services;
    std::unique_ptr<Game> game;
};

} // namespace vel::test
