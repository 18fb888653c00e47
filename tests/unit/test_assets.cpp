// The synthesised sounds and music, what the build ships of them, and --export-assets. Every
// sound the game plays exists, is audible without clipping, comes out the same every time and
// as long as the table says; effects start and end in silence and do not sound alike; the
// build ships every sound sample for sample, the music compressed; the loops as shipped close
// without a click; the export writes every frame and sound as files that read
// back as what the synthesiser makes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/export_assets.hpp"
#include "assets/assets.hpp"
#include "headless_game.hpp"
#include "shipped_sound.hpp"
#include "sound_measures.hpp"

using namespace vel::assets;
namespace fs = std::filesystem;

using namespace vel::test::sound;

namespace {

constexpr int kRate = kSoundRate;

const std::vector<std::string> kEffects = {
    "button_click", "short_denial", "bulls_eye", "two_pointer_sound", "success", "success_minor", "game_over",
    "diamond_collect", "fast_whoosh", "score_coin", "victory_fulfilled", "stop_sound", "boss_moving",
    "boss_becomes_invisible", "boss_hit1", "boss_hit2", "boss_laugh", "boss_short_explo", "boss_long_explo"};
const std::vector<std::string> kMusic = {"soundtrack", "boss_soundtrack"};
// What the game plays looped: the two tracks and the walking boss.
const std::vector<std::string> kLoops = {"soundtrack", "boss_soundtrack", "boss_moving"};

bool loops(const std::string& name) { return std::find(kLoops.begin(), kLoops.end(), name) != kLoops.end(); }

// Each sound is synthesised once per test process.
const std::vector<std::int16_t>& pcm(const std::string& name) {
    static std::map<std::string, std::vector<std::int16_t>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, synthesize(name, kRate)).first;
    return it->second;
}

// What the game plays: the build's PCM of an effect, a track decoded from its FLAC.
const std::vector<std::int16_t>& shipped(const std::string& name) {
    static std::map<std::string, std::vector<std::int16_t>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, vel::test::shipped_pcm(name)).first;
    return it->second;
}

double peak(const std::vector<std::int16_t>& s) {
    int top = 0;
    for (std::int16_t x : s) top = std::max(top, std::abs(static_cast<int>(x)));
    return top / 32768.0;
}

} // namespace

TEST(Sounds, EverySoundTheGamePlaysExists) {
    std::vector<std::string> names = sound_names();
    for (const auto& list : {kEffects, kMusic})
        for (const std::string& n : list) {
            EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
            EXPECT_EQ(is_music(n), std::find(kMusic.begin(), kMusic.end(), n) != kMusic.end()) << n;
        }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name appears twice";
    EXPECT_TRUE(synthesize("no_such_sound", kRate).empty());
    EXPECT_EQ(sound_duration("no_such_sound"), 0);
    EXPECT_TRUE(synthesize("button_click", 0).empty());
}

TEST(Sounds, AudibleWithoutClippingAndAsLongAsTheTableSays) {
    for (const std::string& n : sound_names()) {
        SCOPED_TRACE(n);
        const auto& s = pcm(n);
        ASSERT_FALSE(s.empty());
        // The game asks for durations without synthesising: they must agree with the sound.
        EXPECT_NEAR(static_cast<double>(s.size()) / kRate, sound_duration(n), 0.002);
        const double p = peak(s);
        EXPECT_LT(p, 0.95) << "at or near full scale";
        EXPECT_GT(p, is_music(n) ? 0.2 : 0.4);
        EXPECT_GT(rms(s), 0.03) << "hardly audible";
        if (is_music(n)) {
            EXPECT_GE(s.size(), 30u * kRate);
            EXPECT_LT(p, 0.5) << "music must leave room for the effects";
        } else {
            EXPECT_LE(s.size(), 5u * kRate / 2) << "effects are short";
        }
    }
}

TEST(Sounds, SameSamplesEveryTimeAndAtAnyRate) {
    for (const std::string& n : sound_names()) {
        SCOPED_TRACE(n);
        EXPECT_EQ(synthesize(n, kRate), pcm(n));
        // Another mixer rate gives the same sound: same length in seconds, same level.
        const auto half = synthesize(n, kRate / 2);
        EXPECT_NEAR(static_cast<double>(half.size()) / (kRate / 2), sound_duration(n), 0.002);
        EXPECT_NEAR(peak(half), peak(pcm(n)), 0.01);
    }
}

TEST(Sounds, EffectsStartAndEndInSilence) {
    // A sound that starts or is cut off away from zero clicks as it starts or ends.
    for (const std::string& n : kEffects) {
        if (loops(n)) continue;
        SCOPED_TRACE(n);
        const auto& s = pcm(n);
        EXPECT_LE(std::abs(s.front()), 328);
        EXPECT_LE(std::abs(s.back()), 328);
        // The sound has died away before its end: the last fade is not cutting off its body.
        EXPECT_LT(rms(s, s.size() - kRate / 100), loudest_moment(s) / 10) << "cut off while still sounding";
    }
}

TEST(Sounds, EffectsStandClearAboveTheMusic) {
    double music = 0;
    for (const std::string& n : kMusic) music = std::max(music, rms(pcm(n)));
    for (const std::string& n : kEffects) {
        if (n == "boss_moving") continue;   // a loop that walks along under the music
        EXPECT_GT(loudest_moment(pcm(n)), 2 * music) << n;   // at least 6 dB over the track
        EXPECT_GT(peak(pcm(n)), peak(pcm("soundtrack")) * 1.3) << n;
    }
}

TEST(Sounds, TheBuildShipsWhatTheSynthesiserMakes) {
    if (!vel::test::sounds_compiled_in()) GTEST_SKIP() << "the sounds are files of their own here (test_web_sounds.cpp)";
    EXPECT_EQ(shipped_sound("no_such_sound").data, nullptr);
    for (const std::string& n : sound_names()) {
        SCOPED_TRACE(n);
        const auto& made = pcm(n);
        if (is_music(n) && !vel::test::can_decode_music()) {
            EXPECT_EQ(std::memcmp(shipped_sound(n).data, "fLaC", 4), 0) << "not FLAC";
            continue;   // no decoder in this build to compare the samples with
        }
        const auto& heard = shipped(n);
        ASSERT_EQ(heard.size(), made.size()) << "shipped longer or shorter than made";
        EXPECT_EQ(heard, made) << "shipped as other samples than the synthesiser's";
        // A track is compressed, losslessly: in well under the room of its PCM.
        if (is_music(n)) {
            EXPECT_LT(shipped_sound(n).size, made.size() * 2 * 6 / 10);
        }
    }
}

TEST(Sounds, LoopsCloseWithoutASeam) {
    if (!vel::test::sounds_compiled_in()) GTEST_SKIP() << "the sounds are files of their own here (test_web_sounds.cpp)";
    // The measure sees a cut: a sine stopped halfway through a cycle jumps at the wrap.
    std::vector<std::int16_t> cut(kRate / 3);
    for (size_t i = 0; i < cut.size(); ++i) cut[i] = static_cast<std::int16_t>(10000 * std::sin(2 * M_PI * 440.25 * i / kRate));
    EXPECT_GT(seam_of(cut).step_ratio, 1.5);
    // As the game plays them: the music decoded from what the build ships.
    for (const std::string& n : kLoops) {
        SCOPED_TRACE(n);
        if (is_music(n) && !vel::test::can_decode_music()) continue;   // no decoder in this build
        const auto& s = shipped(n);
        const Seam seam = seam_of(s);
        EXPECT_LE(seam.step_ratio, 1.0) << "the step across the wrap is larger than ordinary steps";
        EXPECT_LE(seam.bend_ratio, 1.0) << "the wave bends sharply at the wrap";
        // The walking boss's first step falls right after the wrap, as its second falls
        // inside: the same change, within a little.
        EXPECT_LE(seam.level_ratio, 1.25) << "the loudness jumps at the wrap";
    }
}

TEST(Sounds, EffectsDoNotSoundAlike) {
    // Two effects sound alike when both their spectra (within 3 dB a band on average) and
    // their loudness contours (within a tenth of their top on average) match.
    std::map<std::string, Fingerprint> fp;
    for (const std::string& n : kEffects) fp[n] = fingerprint(pcm(n));
    for (size_t i = 0; i < kEffects.size(); ++i)
        for (size_t j = i + 1; j < kEffects.size(); ++j) {
            const Fingerprint &a = fp[kEffects[i]], &b = fp[kEffects[j]];
            double spectrum = 0, contour = 0;
            for (size_t k = 0; k < a.bands.size(); ++k) spectrum += std::abs(a.bands[k] - b.bands[k]);
            spectrum /= static_cast<double>(a.bands.size());
            const size_t len = std::max(a.contour.size(), b.contour.size());
            for (size_t k = 0; k < len; ++k)
                contour += std::abs((k < a.contour.size() ? a.contour[k] : 0) - (k < b.contour.size() ? b.contour[k] : 0));
            contour /= static_cast<double>(len);
            EXPECT_TRUE(spectrum >= 3 || contour >= 0.1)
                << kEffects[i] << " and " << kEffects[j] << ": spectra " << spectrum << " dB apart, contours " << contour;
        }
}

TEST(ExportAssets, WritesEveryFrameAndSoundAsTheGameHasThem) {
    ASSERT_EQ(SDL_Init(0), 0);
    const vel::test::TempDir temp("export");
    ASSERT_FALSE(temp.path.empty());
    const fs::path dir = temp.path;
    const fs::path out = dir / "review";   // created by the export
    ASSERT_EQ(vel::export_assets(out.string()), 0);

    size_t expected = 0;
    for (int sheet = 0; sheet < sheet_count; ++sheet) {
        const SheetInfo& info = sheet_info(sheet);
        for (int f = 0; f < info.frames; ++f, ++expected) {
            const fs::path png = out / (std::string(info.name) + "_" + std::to_string(f) + ".png");
            SCOPED_TRACE(png.filename().string());
            SDL_Surface* img = IMG_Load(png.string().c_str());
            ASSERT_NE(img, nullptr) << IMG_GetError();
            // Drawn at its size on a 720 x 1280 display, where a canvas unit is a pixel.
            EXPECT_EQ(img->w, std::lround(info.width));
            EXPECT_EQ(img->h, std::lround(info.height));
            SDL_FreeSurface(img);
        }
    }
    for (const std::string& n : sound_names()) {
        ++expected;
        SCOPED_TRACE(n);
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV((out / (n + ".wav")).string().c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
        EXPECT_EQ(spec.freq, kRate);
        EXPECT_EQ(spec.channels, 1);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        const auto& s = pcm(n);
        ASSERT_EQ(len, s.size() * 2);
        EXPECT_EQ(std::memcmp(buf, s.data(), len), 0) << "the file holds other samples than the game plays";
        SDL_FreeWAV(buf);
    }
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(out)) files += e.is_regular_file();
    EXPECT_EQ(files, expected);

    // A folder that cannot be made is reported, not skipped.
    std::ofstream(dir / "plain_file") << "x";
    EXPECT_EQ(vel::export_assets((dir / "plain_file" / "sub").string()), 1);
    SDL_Quit();
}
