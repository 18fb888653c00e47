// The window's audio, as heard: SDL's disk driver stands in for the sound card and the
// mixer's final output is captured sample by sample. Effects play exactly as shipped, the
// music streams and wraps without a seam, and each sound mode sounds as it should, the music
// resumed where it was paused. The one-music-stream rule is the same in the headless backend.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include "engine/game.hpp"
#include "extras/sound_settings.hpp"
#include "backends/headless/recording.hpp"
#include "backends/raster/ttf_metrics.hpp"
#include "backends/sdl/sdl_audio.hpp"
#include "shipped_sound.hpp"

namespace vel {
namespace {

constexpr int kRate = assets::kSoundRate;

// The mixer's output after everything is mixed, from the moment it is armed.
struct Capture {
    std::mutex m;
    std::vector<std::int16_t> got;
    size_t want = 0;
    static void post_mix(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        std::lock_guard<std::mutex> lock(c->m);
        for (int i = 0; i + 1 < len && c->got.size() < c->want; i += 2)
            c->got.push_back(static_cast<std::int16_t>(stream[i] | (stream[i + 1] << 8)));
    }
    // Arms the capture for the next `seconds` of output.
    void start(double seconds) {
        std::lock_guard<std::mutex> lock(m);
        got.clear();
        want = static_cast<size_t>(seconds * kRate);
    }
    std::vector<std::int16_t> wait() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < give_up) {
            {
                std::lock_guard<std::mutex> lock(m);
                if (got.size() >= want) return got;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the mixer stopped giving output";
        return {};
    }
    std::vector<std::int16_t> take(double seconds) {
        start(seconds);
        return wait();
    }
};

bool silent(const std::vector<std::int16_t>& s) {
    for (std::int16_t x : s) if (x != 0) return false;
    return !s.empty();
}

// Where `block` (its first 64 samples) stands in `ref`, read as a loop; -1 if nowhere.
long find_in(const std::vector<std::int16_t>& ref, const std::vector<std::int16_t>& block, size_t from = 0) {
    const size_t n = ref.size(), m = std::min<size_t>(64, block.size());
    for (size_t k = 0; k < n; ++k) {
        size_t i = 0;
        while (i < m && ref[(k + i) % n] == block[from + i]) ++i;
        if (i == m) return static_cast<long>(k);
    }
    return -1;
}

// How many samples of `got`, from `from` on, follow `ref` from `at` on, wrapping at its end.
size_t follows(const std::vector<std::int16_t>& ref, long at, const std::vector<std::int16_t>& got, size_t from = 0) {
    size_t i = from;
    while (i < got.size() && got[i] == ref[(static_cast<size_t>(at) + i - from) % ref.size()]) ++i;
    return i - from;
}

// Whether all of `ref` (a sound that is not a loop) is heard in `got`, sample for sample.
bool heard_whole(const std::vector<std::int16_t>& got, const std::vector<std::int16_t>& ref) {
    size_t lead = 0;   // the sound's own leading zeros are silence in the capture too
    while (lead < ref.size() && ref[lead] == 0) ++lead;
    for (size_t i = lead; i + (ref.size() - lead) <= got.size(); ++i)
        if (got[i] == ref[lead] && std::equal(ref.begin() + static_cast<long>(lead), ref.end(), got.begin() + static_cast<long>(i)))
            return true;
    return false;
}

class HeardAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::can_decode_music()) GTEST_SKIP() << "no FLAC decoder in this build to compare with";
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);   // a 1024-sample buffer a millisecond: 23 times real time
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        audio = std::make_unique<SdlAudio>();
        if (!audio->ok()) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
        Mix_SetPostMix(&Capture::post_mix, &capture);
    }
    void TearDown() override {
        if (audio && audio->ok()) Mix_SetPostMix(nullptr, nullptr);
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_ptr<SdlAudio> audio;
    Capture capture;
};

TEST_F(HeardAudio, TheDeviceTakesTheSoundsFormatAsItIs) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    EXPECT_EQ(freq, kRate);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 1);
}

TEST_F(HeardAudio, EffectsAreHeardSampleForSampleAsShipped) {
    for (const char* name : {"success", "stop_sound", "button_click"}) {
        SCOPED_TRACE(name);
        const auto ref = test::shipped_pcm(name);
        ASSERT_FALSE(ref.empty());
        capture.start(static_cast<double>(ref.size()) / kRate + 0.2);
        audio->play(name, 7, false);
        const auto got = capture.wait();
        EXPECT_TRUE(heard_whole(got, ref)) << "the effect was not heard as shipped";
    }
}

TEST_F(HeardAudio, MusicStreamsAndWrapsWithoutASeam) {
    for (const char* name : {"soundtrack", "boss_soundtrack"}) {
        SCOPED_TRACE(name);
        const auto ref = test::shipped_pcm(name);
        ASSERT_GT(ref.size(), 30u * kRate);
        audio->play(name, 10, true);
        ASSERT_TRUE(audio->playing(name));
        // Close to the end, then across the wrap: what is heard is the track and then its
        // beginning, not one sample missing, repeated or changed.
        ASSERT_EQ(Mix_SetMusicPosition(static_cast<double>(ref.size()) / kRate - 0.4), 0);
        capture.take(0.1);   // what the decoder had made before the jump
        const auto got = capture.take(1.0);
        ASSERT_FALSE(got.empty());
        const long at = find_in(ref, got);
        ASSERT_GE(at, 0) << "what was heard is not the shipped track";
        EXPECT_GT(static_cast<size_t>(at) + got.size(), ref.size()) << "the capture did not reach the wrap";
        EXPECT_EQ(follows(ref, at, got), got.size()) << "the track does not wrap seamlessly";
        EXPECT_TRUE(audio->playing(name)) << "a looped track ended";
    }
}

TEST_F(HeardAudio, EachSoundModeSoundsAsItShould) {
    // The title screen's sound button steps 2 -> 0 -> 1 -> 2 through cope_with_sound.
    const std::string dir = (std::filesystem::temp_directory_path() / ("velmora-heard-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        TtfMetrics metrics(VELMORA_FONT_DIR);
        ScriptedServices services([](const std::string&, const std::string&) {});
        Game g(Platform{&metrics, audio.get(), &services}, dir);
        const auto music = test::shipped_pcm("soundtrack");
        const auto click = test::shipped_pcm("button_click");

        // One take across the three taps, a little time apart: the mixer runs 23 times real
        // time, so every mode gets its share of the take.
        cope_with_sound(g, 0);   // a first start: mode 2, the soundtrack plays
        capture.start(60);
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
        pause();
        cope_with_sound(g, 1);   // mode 0: silent, the music paused
        EXPECT_EQ(g.st.sound_playing, 0);
        EXPECT_TRUE(audio->playing("soundtrack")) << "paused, not stopped";
        g.play("button_click", 7, false);   // the click of the tap that selected it: not heard
        pause();
        cope_with_sound(g, 1);   // mode 1: effects without music
        g.play("button_click", 7, false);
        pause();
        cope_with_sound(g, 1);   // mode 2: the music again, where it was paused
        const auto got = capture.wait();
        ASSERT_FALSE(got.empty());

        const long n = static_cast<long>(music.size());
        const long at = find_in(music, got);
        ASSERT_GE(at, 0) << "mode 2: the soundtrack is not heard";
        const size_t heard = follows(music, at, got);
        // The music heard again at the end of the take, followed back to where it came in.
        const size_t tail = got.size() - 64;
        const long at_tail = find_in(music, got, tail);
        ASSERT_GE(at_tail, 0) << "back in mode 2: the soundtrack is not heard";
        size_t back = 0;
        while (back < tail - heard && got[tail - back - 1] == music[static_cast<size_t>(((at_tail - static_cast<long>(back) - 1) % n + n) % n)]) ++back;
        const size_t resumed = tail - back;
        const long paused_at = (at + static_cast<long>(heard)) % n, resumed_at = ((at_tail - static_cast<long>(back)) % n + n) % n;
        EXPECT_LE(std::abs(resumed_at - paused_at), 2) << "the soundtrack did not resume where it was paused";
        // Between the two: silence in mode 0, its click included, and the click of mode 1 alone.
        const std::vector<std::int16_t> between(got.begin() + static_cast<long>(heard), got.begin() + static_cast<long>(resumed));
        EXPECT_TRUE(heard_whole(between, click)) << "mode 1: the click is not heard as it is";
        size_t sounding = 0, click_sounding = 0;
        for (std::int16_t x : between) sounding += x != 0;
        for (std::int16_t x : click) click_sounding += x != 0;
        EXPECT_EQ(sounding, click_sounding) << "mode 0 is not silent, or the music sounded while paused";

        // The master volume and a track's own volume reach the stream as they reach the effects.
        audio->master_volume(0);
        EXPECT_TRUE(silent(capture.take(0.2))) << "the master volume does not reach the music";
        audio->master_volume(1);
        audio->volume("soundtrack", 0.5, 0);
        std::vector<std::int16_t> halved(music.size());
        for (size_t i = 0; i < music.size(); ++i) halved[i] = static_cast<std::int16_t>(music[i] * 64 / MIX_MAX_VOLUME);
        const auto softer = capture.take(0.3);
        const long at_half = find_in(halved, softer);
        ASSERT_GE(at_half, 0) << "the track's own volume does not reach the stream";
        EXPECT_EQ(follows(halved, at_half, softer), softer.size());
    }
    std::filesystem::remove_all(dir);
}

// What the game sees of the one music stream, the same in the window and headless.
template <class A>
void one_music_stream(A& a) {
    struct Step { const char* op; const char* name; bool main_after, boss_after; };
    const Step steps[] = {
        {"play", "soundtrack", true, false},
        {"play", "boss_soundtrack", false, true},   // the boss's music takes the stream
        {"play", "soundtrack", false, true},        // the main track asked for under it is let go
        {"pause", "boss_soundtrack", false, true},  // paused, still the stream's track
        {"play", "soundtrack", false, true},
        {"stop", "soundtrack", false, true},        // not in the stream: nothing to stop
        {"stop", "boss_soundtrack", false, false},
        {"play", "soundtrack", true, false},
        {"play", "soundtrack", true, false},        // again: from its beginning, still one
        {"stop", "soundtrack", false, false},
    };
    for (const Step& s : steps) {
        const std::string op = s.op;
        if (op == "play") a.play(s.name, 7, true);
        else if (op == "pause") a.pause(s.name);
        else a.stop(s.name);
        a.tick(1.0 / 60.0);
        EXPECT_EQ(a.playing("soundtrack"), s.main_after) << s.op << " " << s.name;
        EXPECT_EQ(a.playing("boss_soundtrack"), s.boss_after) << s.op << " " << s.name;
    }
}

TEST(MusicStream, OneTrackAtATimeInTheWindow) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SdlAudio audio;
    if (!audio.ok()) GTEST_SKIP() << "no audio device, not even the dummy one";
    one_music_stream(audio);
    audio.play("soundtrack", 7, true);
    EXPECT_EQ(audio.music_track(), "soundtrack");
    audio.stop_all();
    EXPECT_FALSE(audio.playing("soundtrack"));
}

TEST(MusicStream, OneTrackAtATimeHeadless) {
    HeadlessAudio audio;
    one_music_stream(audio);
}

} // namespace
} // namespace vel
