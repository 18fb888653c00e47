// The soak: random input over every screen, for as long as you like, on fresh games with
// random devices, display sizes and save files. Taps on what is there and anywhere,
// presses held, drags, keys, gamepad buttons (and gamepads pulled out), the system's pause
// report, answers to dialogs and the share sheet, the game service coming and going,
// changes of screen, and now and then a rendered frame. Built with the sanitizers (scripts/test.sh), so a memory or undefined-
// behaviour fault stops it with a report.
//
// Besides the sanitizers it checks that no frame takes seconds (a hang), that the number
// of live elements stays bounded (a runaway spawn), and, every few thousand frames and at
// the end of each game, that a run can still be started: back to the play screen, GO,
// and a STOP button within a few seconds.
//
// Usage: velmora_soak [--frames N] [--seed S] [--wild] [--fonts DIR]
// --wild also puts values in the save file that the game never writes (negative, huge,
// fractional), as a hand-edited file may hold. A failure prints the seed and the last
// actions; the same seed (and flags) replays the same soak.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/screens.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "backends/headless/recording.hpp"
#include "backends/headless/screenshot.hpp"
#include "backends/raster/ttf_metrics.hpp"

namespace fs = std::filesystem;
using namespace vel;

namespace {

struct Display { int w, h; };
const Display kDisplays[] = {
    {720, 1280}, {1080, 1920}, {1080, 2400}, {1440, 3200}, {750, 1334}, {1536, 2048}, {2048, 1536},
    {1920, 1080}, {1280, 800}, {800, 600}, {480, 800}, {320, 480}, {240, 320}, {2732, 2048},
};
const DeviceKind kDevices[] = {DeviceKind::desktop, DeviceKind::android, DeviceKind::ios, DeviceKind::linux_desktop};
const RoomId kRooms[] = {RoomId::Starting_Room, RoomId::Main_Room, RoomId::Results_Room,
                         RoomId::Mission_Room, RoomId::Shop_Room, RoomId::Help_Room};
const char* kRoomNames[] = {"Starting_Room", "Main_Room", "Results_Room", "Mission_Room", "Shop_Room", "Help_Room"};

constexpr double kHangSeconds = 5;        // one frame, under the sanitizers
constexpr size_t kMaxElements = 5000;
constexpr long kRestartCheckEvery = 4000; // frames
constexpr int kRestartFrames = 1500;      // to find STOP again

class Soak {
public:
    Soak(std::uint64_t seed, std::string fonts, bool wild) : rng_(seed), seed_(seed), wild_(wild), metrics_(fonts) {}

    bool ok() const { return metrics_.ok(); }
    std::string error() const { return metrics_.error(); }

    // Runs games until `frames` frames have run; false on the first failed check.
    bool run(long frames) {
        while (frames_ < frames) {
            if (!game(frames - frames_)) return false;
        }
        std::printf("soak: %ld frames in %d games, %d restart checks passed, %d frames rendered, seed %llu%s\n",
                    frames_, games_, restarts_, renders_, static_cast<unsigned long long>(seed_),
                    wild_ ? ", wild save values" : "");
        return true;
    }

private:
    long pick(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }
    double pickd(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void log(std::string s) {
        actions_.push_back("frame " + std::to_string(g_->frame_count()) + ": " + std::move(s));
        if (actions_.size() > 40) actions_.pop_front();
    }

    bool fail(const std::string& what) {
        std::fprintf(stderr, "soak: FAILED in game %d at its frame %ld (%ld frames in all): %s\n", games_,
                     g_ ? g_->frame_count() : 0, frames_, what.c_str());
        std::fprintf(stderr, "soak: device %s, display %dx%d, room %s; replay with --seed %llu\n",
                     device_name(device_), display_.w, display_.h, g_ ? room_name(g_->room()) : "-",
                     static_cast<unsigned long long>(seed_));
        for (const auto& a : actions_) std::fprintf(stderr, "  %s\n", a.c_str());
        return false;
    }

    // With --wild, now and then a value no game wrote: a hand-edited or damaged file.
    double value(double v) {
        if (!wild_ || !chance(0.2)) return v;
        const double odd[] = {-1e12, -78, -1, 0.5, 6.99, 78, 1000, 2147483648.0, 1e14};
        return odd[pick(0, 8)];
    }

    // A save file as a player could have it: in range, from fresh to far into the game.
    void prepare_save(const std::string& dir) {
        if (chance(0.3)) return;   // a fresh installation
        SaveFile save(dir);
        struct Valued {
            SaveFile::Session s;
            Soak* soak;
            void write(const char* sec, const std::string& key, double v) { s.write(sec, key, soak->value(v)); }
            void close() { s.close(); }
        } s{save.open(), this};
        s.write("score_section", "hard_currency", pick(0, 2500));
        s.write("score_section", "best_score", pick(0, 120));
        s.write("score_section", "max_specials", pick(0, 40));
        s.write("score_section", "current_mission", pick(0, 77));
        s.write("score_section", "campaign_available", pick(0, 1));
        s.write("score_section", "current_lives", pick(0, 7));
        s.write("score_section", "saved_date", pickd(45000, 47000));
        s.write("score_section", "last_color", std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}[pick(0, 12)]);
        s.write("score_section", "bar_type", pick(0, 1));
        s.write("score_section", "tutorial", pick(0, 1));
        s.write("score_section", "tutorial50", pick(0, 1));
        s.write("score_section", "tutorialhelp", pick(0, 1));
        s.write("score_section", "app_rating", pick(0, 1));
        s.write("sound_section", "playing", pick(0, 2));
        for (int id : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13})
            if (chance(0.5)) s.write("color_section", "color_scheme" + std::to_string(id), pick(1, 2));
        s.close();
    }

    void queue_at(long in_frames, InputEvent e) { scheduled_.push_back({g_->frame_count() + in_frames, e}); }

    Element* random_tappable() {
        std::vector<Element*> all;
        for (Element* e : g_->draw_order())
            if (e->tappable()) all.push_back(e);
        return all.empty() ? nullptr : all[static_cast<size_t>(pick(0, static_cast<long>(all.size()) - 1))];
    }

    // One random thing a player, the system or the platform could do now.
    void act() {
        using T = InputEvent::Type;
        const double vw = g_->st.view_width;
        const int what = static_cast<int>(pick(0, 99));
        if (what < 28) {
            if (Element* e = random_tappable()) {
                const double x = e->x + e->w / 2, y = e->y + e->h / 2;
                log(std::string("tap ") + e->kind());
                g_->queue({T::Press, x, y});
                // Mostly released on it, sometimes after sliding off.
                const bool slide = chance(0.15);
                queue_at(pick(1, 8), {T::Release, slide ? x + pickd(-400, 400) : x, slide ? y + pickd(-400, 400) : y});
            }
        } else if (what < 42) {
            const double x = pickd(-40, vw + 40), y = pickd(-40, 1320);
            log("tap at " + std::to_string(x) + " " + std::to_string(y));
            g_->queue({T::Press, x, y});
            queue_at(pick(1, 4), {T::Release, x, y});
        } else if (what < 52) {
            const double x1 = pickd(0, vw), y1 = pickd(0, 1280), x2 = pickd(0, vw), y2 = pickd(0, 1280);
            const long n = pick(2, 60);
            log("drag over " + std::to_string(n) + " frames");
            g_->queue({T::Press, x1, y1});
            for (long i = 1; i <= n; ++i)
                queue_at(i, {T::Move, x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n});
            queue_at(n + 1, {T::Release, x2, y2});
        } else if (what < 58) {
            const double x = pickd(0, vw), y = pickd(0, 1280);
            const long n = pick(10, 200);
            log("hold for " + std::to_string(n) + " frames");
            g_->queue({T::Press, x, y});
            queue_at(n, {T::Release, x, y});
        } else if (what < 66) {
            const Key k = static_cast<Key>(pick(0, static_cast<long>(Key::count) - 1));
            log(std::string("key ") + key_name(k));
            g_->queue({T::KeyDown, 0, 0, k});
            queue_at(pick(1, 12), {T::KeyUp, 0, 0, k});
        } else if (what < 70) {
            // A gamepad button held a while, now and then pulled out as it is held.
            const PadButton b = static_cast<PadButton>(pick(0, static_cast<long>(PadButton::count) - 1));
            const long n = pick(1, 12);
            g_->queue({T::PadDown, 0, 0, Key::space, b});
            if (pick(0, 9) == 0) {
                log(std::string("pad ") + pad_button_name(b) + ", pulled out");
                queue_at(n, {T::PadRemoved});
            } else {
                log(std::string("pad ") + pad_button_name(b));
                queue_at(n, {T::PadUp, 0, 0, Key::space, b});
            }
        } else if (what < 73) {
            log("secondary release");
            g_->queue({T::SecondaryRelease, pickd(0, vw), pickd(0, 1280)});
        } else if (what < 76) {
            log("pause");
            g_->queue({T::Pause});
        } else if (what < 81) {
            const int r = static_cast<int>(pick(0, 5));
            log(std::string("goto ") + kRoomNames[r]);
            g_->goto_room(kRooms[r]);
        } else if (what < 87) {
            idle_ = pick(20, 400);
            log("wait " + std::to_string(idle_) + " frames");
        } else if (what < 93) {
            switch (pick(0, 5)) {
            case 0: services_->answer(chance(0.5)); log("answer"); break;
            case 1: services_->share_result(chance(0.7), static_cast<int>(pick(0, 12)), "app"); log("share result"); break;
            case 2: services_->available = chance(0.5); log("service availability"); break;
            case 3: services_->is_signed_in = chance(0.5); log("signed in or out"); break;
            case 4: g_->network = chance(0.5); log("network"); break;
            default: g_->advance_now(pickd(0, 600)); log("time passes"); break;
            }
        } else if (what < 95) {
            // The save file changes under the game, as another copy of it could do.
            const char* keys[] = {"hard_currency", "current_lives", "campaign_available", "best_score", "tutorial50"};
            const char* key = keys[pick(0, 4)];
            log(std::string("store ") + key);
            g_->save().write("score_section", key, value(static_cast<double>(pick(0, 150))));
        } else if (what < 96) {
            const std::string png = dir_ + "/frame.png";
            log("render the frame");
            if (!write_screenshot(g_->draw.list(), metrics_, g_->display_w, g_->display_h, png)) {
                log("(render failed)");
            }
            ++renders_;
        }
    }

    // One frame, with the input that is due, checked for a hang and for runaway elements.
    bool step() {
        for (auto it = scheduled_.begin(); it != scheduled_.end();) {
            if (it->first <= g_->frame_count()) {
                g_->queue(it->second);
                it = scheduled_.erase(it);
            } else {
                ++it;
            }
        }
        const auto start = std::chrono::steady_clock::now();
        g_->frame();
        audio_->tick(1.0 / 60.0);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames_;
        if (secs > kHangSeconds) return fail("a frame took " + std::to_string(secs) + " s");
        const size_t n = g_->draw_order().size();
        if (n > kMaxElements) return fail(std::to_string(n) + " live elements");
        return true;
    }

    // Whatever happened, a player can go back to the play screen and start a run.
    bool run_can_start() {
        using T = InputEvent::Type;
        scheduled_.clear();
        idle_ = 0;
        g_->queue({T::Release, -1000, -1000});
        for (int k = 0; k < static_cast<int>(Key::count); ++k)
            if (g_->key_down(static_cast<Key>(k))) g_->queue({T::KeyUp, 0, 0, static_cast<Key>(k)});
        g_->queue({T::PadRemoved});
        log("check: back to the play screen, GO, STOP");
        // In mission mode on a boss entry the run is the fight, whose button is STRIKE.
        g_->goto_room(RoomId::Main_Room);
        for (int f = 0; f < kRestartFrames; ++f) {
            if (!step()) return false;
            if (g_->room() == RoomId::Main_Room &&
                (g_->count_kind("stop_button") > 0 || g_->count_kind("boss_button") > 0)) {
                ++restarts_;
                return true;
            }
            if (f % 30 == 0) {
                services_->answer(false);
                if (Element* go = g_->find_kind("start_button")) {
                    g_->queue({T::Press, go->x + go->w / 2, go->y + go->h / 2});
                    queue_at(1, {T::Release, go->x + go->w / 2, go->y + go->h / 2});
                }
                if (g_->room() != RoomId::Main_Room) g_->goto_room(RoomId::Main_Room);
            }
        }
        return fail("no STOP button " + std::to_string(kRestartFrames) + " frames after going back to the play screen");
    }

    // One fresh game: a device, a display, a save folder, and up to `budget` frames.
    bool game(long budget) {
        ++games_;
        device_ = kDevices[pick(0, 3)];
        display_ = kDisplays[pick(0, static_cast<long>(std::size(kDisplays)) - 1)];
        dir_ = (fs::temp_directory_path() / ("velmora-soak-" + std::to_string(::getpid()) + "-" + std::to_string(games_))).string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        prepare_save(dir_);

        auto audio = std::make_unique<HeadlessAudio>();
        auto services = std::make_unique<ScriptedServices>([](const std::string&, const std::string&) {});
        auto game = std::make_unique<Game>(Platform{&metrics_, audio.get(), services.get()}, dir_);
        g_ = game.get();
        audio_ = audio.get();
        services_ = services.get();
        g_->device = device_;
        g_->display_w = display_.w;
        g_->display_h = display_.h;
        // Pinned seed and clock: the same soak seed plays the same games.
        g_->pin_seed(std::uniform_int_distribution<std::uint64_t>(0, std::uint64_t{1} << 40)(rng_));
        g_->set_now(pickd(45000, 47000));
        actions_.clear();
        scheduled_.clear();
        idle_ = 0;
        log("start: " + std::string(device_name(device_)) + " " + std::to_string(display_.w) + "x" + std::to_string(display_.h));
        install_rooms(*g_);
        g_->start();

        const long length = std::min(budget, pick(1000, 12000));
        bool ok = true;
        for (long f = 0; ok && f < length; ++f) {
            if (idle_ > 0) --idle_;
            else if (chance(0.3)) act();
            ok = step();
            if (ok && f > 0 && f % kRestartCheckEvery == 0) ok = run_can_start();
        }
        if (ok) ok = run_can_start();

        g_ = nullptr;
        game.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        return ok;
    }

    std::mt19937_64 rng_;
    std::uint64_t seed_;
    bool wild_;
    TtfMetrics metrics_;
    Game* g_ = nullptr;
    HeadlessAudio* audio_ = nullptr;
    ScriptedServices* services_ = nullptr;
    DeviceKind device_ = DeviceKind::desktop;
    Display display_{720, 1280};
    std::string dir_;
    std::deque<std::pair<long, InputEvent>> scheduled_;
    std::deque<std::string> actions_;
    long idle_ = 0;
    long frames_ = 0;
    int games_ = 0;
    int restarts_ = 0;
    int renders_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    long frames = 20000;
    auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
#ifdef VELMORA_FONT_DIR
    std::string fonts = VELMORA_FONT_DIR;
#else
    std::string fonts = "fonts";
#endif
    bool wild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--wild") wild = true;
        else if (i + 1 < argc && a == "--frames") frames = std::atol(argv[++i]);
        else if (i + 1 < argc && a == "--seed") seed = std::strtoull(argv[++i], nullptr, 10);
        else if (i + 1 < argc && a == "--fonts") fonts = argv[++i];
        else {
            std::fprintf(stderr, "usage: velmora_soak [--frames N] [--seed S] [--wild] [--fonts DIR]\n");
            return 2;
        }
    }
    Soak soak(seed, fonts, wild);
    if (!soak.ok()) {
        std::fprintf(stderr, "soak: %s\n", soak.error().c_str());
        return 2;
    }
    std::printf("soak: %ld frames, seed %llu\n", frames, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    return soak.run(frames) ? 0 : 1;
}
