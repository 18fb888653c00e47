// The window's audio: sounds are made on a worker thread, so music asked for at the first
// frame waits for its chunk and then starts on its own channel, paused if it was paused.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <thread>
#include "engine/game.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace vel {
namespace {

TEST(SdlAudio, MusicAskedForBeforeItIsReadyStartsWhenItIs) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SdlAudio audio;
    if (!audio.ok()) GTEST_SKIP() << "no audio device, not even the dummy one";
    audio.play("soundtrack", 10, true);
    audio.play("boss_soundtrack", 10, true);
    audio.pause("boss_soundtrack");
    EXPECT_TRUE(audio.playing("soundtrack"));   // the game sees it as started
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(Mix_Playing(0) && Mix_Playing(1)) && std::chrono::steady_clock::now() < give_up) {
        audio.tick(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(Mix_Playing(0)) << "the soundtrack never started";
    EXPECT_TRUE(Mix_Playing(1)) << "the boss soundtrack never started";
    EXPECT_FALSE(Mix_Paused(0));
    EXPECT_TRUE(Mix_Paused(1)) << "it was paused while it waited";
    audio.stop("soundtrack");
    EXPECT_FALSE(audio.playing("soundtrack"));
}

TEST(SdlAudio, ClosingWhileTheWorkerIsBusyIsClean) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    {
        SdlAudio audio;
        if (!audio.ok()) GTEST_SKIP() << "no audio device, not even the dummy one";
        audio.play("soundtrack", 10, true);   // quit before anything is ready
        EXPECT_TRUE(audio.playing("soundtrack")) << "it waits for its chunk";
        EXPECT_FALSE(Mix_Playing(0));
    }
    // The worker has stopped and the device is closed, so it opens again at once.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    SdlAudio again;
    EXPECT_TRUE(again.ok());
}

} // namespace
} // namespace vel
