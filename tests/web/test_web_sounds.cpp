// The web's sounds as the page fetches and the game plays them: each file of the site's
// sounds/ decoded by the decoder SDL2_mixer plays it with (its bundled stb_vorbis, called
// here in libSDL2_mixer itself), the way the mixer streams it. Each is exactly as long as the
// synthesiser made it and sounds as made; the loops close without a click where the mixer
// wraps them; the assets take a fetched file only when it is the sound it says it is.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "assets/assets.hpp"
#include "backends/web/web_sounds.hpp"
#include "../unit/sound_measures.hpp"

// SDL2_mixer's Vorbis decoder, as its music and chunk loaders call it (reading through SDL_RWops).
extern "C" {
struct stb_vorbis;
stb_vorbis* stb_vorbis_open_rwops(SDL_RWops* rwops, int close_on_free, int* error, const void* alloc);
int stb_vorbis_get_samples_float_interleaved(stb_vorbis* f, int channels, float* buffer, int num_floats);
int stb_vorbis_seek(stb_vorbis* f, unsigned int sample_number);
void stb_vorbis_close(stb_vorbis* f);
}

namespace vel {
namespace {

using namespace test::sound;
constexpr int kRate = assets::kSoundRate;

std::vector<unsigned char> site_file(const std::string& file) {
    std::ifstream in(std::string(VELMORA_WEB_SITE) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int16_t to_s16(float f) {
    return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

// As the mixer streams a looped track: blocks of 1024 samples to the end of the stream, then
// back to sample 0 and on. `first` gets the first pass, `again` the first `more` samples of
// the second.
bool decode(const std::vector<unsigned char>& file, std::vector<std::int16_t>& first,
            std::vector<std::int16_t>& again, size_t more) {
    int err = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    stb_vorbis* v = rw ? stb_vorbis_open_rwops(rw, 1, &err, nullptr) : nullptr;
    if (!v) return false;
    std::vector<float> block(1024);
    for (int n; (n = stb_vorbis_get_samples_float_interleaved(v, 1, block.data(), 1024)) > 0;)
        for (int i = 0; i < n; ++i) first.push_back(to_s16(block[static_cast<size_t>(i)]));
    bool ok = stb_vorbis_seek(v, 0) != 0;
    while (ok && again.size() < more) {
        const int n = stb_vorbis_get_samples_float_interleaved(v, 1, block.data(), 1024);
        if (n <= 0) break;
        for (int i = 0; i < n && again.size() < more; ++i) again.push_back(to_s16(block[static_cast<size_t>(i)]));
    }
    stb_vorbis_close(v);
    return ok;
}

bool loops(const std::string& n) { return n == "soundtrack" || n == "boss_soundtrack" || n == "boss_moving"; }

TEST(WebSounds, EachFileIsTheSoundAsMadeAndItsLoopClosesWithoutAClick) {
    const std::vector<std::string> files = assets::sound_files_to_fetch();
    ASSERT_EQ(files.size(), assets::sound_names().size()) << "every sound is a file of the site";
    for (const std::string& file : files) {
        const std::string name = sound_of_file(file);
        SCOPED_TRACE(file);
        const auto made = assets::synthesize(name, kRate);
        const auto bytes = site_file(file);
        ASSERT_FALSE(bytes.empty()) << "not in the site";
        // Compressed: a track in under a sixth of its PCM, an effect under a third (the short
        // ones carry Vorbis's headers of about 3.5 kB).
        EXPECT_LT(bytes.size() * (assets::is_music(name) ? 6 : 3), made.size() * 2 + 3500 * 3);
        std::vector<std::int16_t> heard, again;
        ASSERT_TRUE(decode(bytes, heard, again, kRate / 10)) << "the mixer's decoder cannot read it";
        ASSERT_EQ(heard.size(), made.size()) << "heard longer or shorter than made";
        // Sounds as made: the same spectrum (within 1 dB a band on average, the top bands of
        // a quiet tail aside) and the same loudness contour (within 3% of its top).
        const Fingerprint a = fingerprint(heard), b = fingerprint(made);
        double spectrum = 0, contour = 0;
        for (size_t k = 0; k < a.bands.size(); ++k) spectrum += std::abs(a.bands[k] - b.bands[k]);
        for (size_t k = 0; k < a.contour.size(); ++k) contour += std::abs(a.contour[k] - b.contour[k]);
        EXPECT_LT(spectrum / static_cast<double>(a.bands.size()), 1.0);
        EXPECT_LT(contour / static_cast<double>(a.contour.size()), 0.03);
        if (!loops(name)) continue;
        // Where the mixer wraps the loop it starts the stream again: the same samples as the
        // first time, and across the wrap no step, bend or jump of loudness beyond the track's own.
        ASSERT_EQ(again.size(), static_cast<size_t>(kRate / 10));
        EXPECT_TRUE(std::equal(again.begin(), again.end(), heard.begin())) << "the second pass starts otherwise";
        const Seam seam = seam_of(heard);
        EXPECT_LE(seam.step_ratio, 1.0) << "the step across the wrap is larger than ordinary steps";
        EXPECT_LE(seam.bend_ratio, 1.0) << "the wave bends sharply at the wrap";
        EXPECT_LE(seam.level_ratio, 1.25) << "the loudness jumps at the wrap";
        std::printf("[ seam ] %-16s step %.2f, bend %.2f, level %.2f of the track's own\n", name.c_str(),
                    seam.step_ratio, seam.bend_ratio, seam.level_ratio);
    }
}

TEST(WebSounds, FetchedTitleMusicFirstAndTheBossLast) {
    const auto files = assets::sound_files_to_fetch();
    ASSERT_GE(files.size(), 3u);
    EXPECT_EQ(files.front(), "sounds/soundtrack.ogg");
    EXPECT_EQ(files.back(), "sounds/boss_soundtrack.ogg");
}

TEST(WebSounds, AFileIsTakenOnlyAsTheSoundItIs) {
    // Before it arrives a sound is nothing to play; then it is the fetched bytes, as Vorbis.
    EXPECT_EQ(assets::shipped_sound("stop_sound").data, nullptr);
    const auto ogg = site_file("sounds/stop_sound.ogg");
    ASSERT_FALSE(ogg.empty());
    const std::string page = "<!doctype html><title>404 Not Found</title>";
    struct Case { const char* why; std::string name; std::vector<unsigned char> bytes; bool taken; };
    const Case cases[] = {
        {"an error page in its place", "stop_sound", {page.begin(), page.end()}, false},
        {"nothing", "stop_sound", {}, false},
        {"a name the game has no sound of", "no_such_sound", ogg, false},
        {"the file itself", "stop_sound", ogg, true},
        {"a second copy, once it is there", "stop_sound", ogg, false},
    };
    for (const Case& c : cases) EXPECT_EQ(assets::receive_sound(c.name, c.bytes), c.taken) << c.why;
    const assets::ShippedSound s = assets::shipped_sound("stop_sound");
    ASSERT_NE(s.data, nullptr);
    EXPECT_EQ(s.format, assets::SoundFormat::vorbis);
    EXPECT_TRUE(s.size == ogg.size() && std::memcmp(s.data, ogg.data(), ogg.size()) == 0);
}

TEST(WebSounds, TheSoundOfAFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"sounds/boss_hit1.ogg", "boss_hit1"}, {"sounds/.ogg", ""}, {"fonts/x.ogg", ""},
        {"sounds/a/b.ogg", ""}, {"sounds/noext", ""}};
    for (const auto& [file, name] : cases) EXPECT_EQ(sound_of_file(file), name) << file;
}

} // namespace
} // namespace vel
