#pragma once
// SDL_mixer audio. Every sound and music track is synthesised when the game starts, on a
// worker thread so that the first frame does not wait for it: the effects come first (a few
// frames), the two music tracks after them. Music asked for before it is ready starts as
// soon as it is. Music plays as a looped chunk on a reserved channel, so master volume,
// pause and resume reach it.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "platform/platform.hpp"

#ifdef __EMSCRIPTEN__
#define VELMORA_SYNTH_ON_MAIN_THREAD 1
#endif

struct Mix_Chunk;

namespace vel {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return ok_; }

    void play(const std::string& name, int priority, bool loop) override;
    void stop(const std::string& name) override;
    void stop_all() override;
    bool playing(const std::string& name) override;
    bool sounding(const std::string& name) override;
    void pause(const std::string& name) override;
    void resume(const std::string& name) override;
    void pause_all() override;
    void resume_all() override;
    void master_volume(double v) override;
    void volume(const std::string& name, double v, int ms) override;
    double get_volume(const std::string& name) override;
    void tick(double seconds) override;

private:
    struct Ramp { double from, to, left, total; };
    struct Pending { int priority; bool loop; bool paused = false; };
    void take_ready();
    bool make_next();   // synthesises the next sound in order; false once all are made
    std::vector<int> channels_of(const std::string& name);
    void apply_volume(const std::string& name);
    bool ok_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> channel_name_;
    std::vector<int> channel_priority_;
    std::map<std::string, double> volume_;
    std::map<std::string, Ramp> ramps_;
    // Made by the worker, turned into chunks on the game's thread.
    std::mutex ready_mutex_;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> ready_;
    std::vector<std::string> order_;   // effects first, then the music
    std::atomic<size_t> next_{0};
    std::atomic<bool> quit_{false};
    std::thread worker_;
    std::map<std::string, Pending> pending_;   // music asked for before it was ready
    bool paused_all_ = false;
};

} // namespace vel
