#pragma once
// A headless game for tests: the real fonts, recorded audio, scripted facilities, and a
// save folder of its own.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include "app/screens.hpp"
#include "engine/game.hpp"
#include "platform/headless/recording.hpp"
#include "platform/raster/ttf_metrics.hpp"

namespace vel::test {

inline std::string fresh_dir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("velmora-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct HeadlessGame {
    explicit HeadlessGame(const std::string& name, DeviceKind device = DeviceKind::android, int w = 720, int h = 1280)
        : dir(fresh_dir(name)), metrics(VELMORA_FONT_DIR),
          services([this](const std::string& t, const std::string& v) { game->record_event(t, v); }) {
        game = std::make_unique<Game>(Platform{&metrics, &audio, &services}, dir);
        game->device = device;
        game->display_w = w;
        game->display_h = h;
        game->pin_seed(1234);
    }
    ~HeadlessGame() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    void start() {
        install_rooms(*game);
        game->start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->frame();
            audio.tick(1.0 / 60.0);
        }
    }
    std::string dir;
    TtfMetrics metrics;
    HeadlessAudio audio;
    ScriptedServices services;
    std::unique_ptr<Game> game;
};

} // namespace vel::test
