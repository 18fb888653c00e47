#pragma once
// SDL_mixer audio. Nothing is synthesised or converted here: the build made every sound in
// the device's own format (mono, 16-bit, 44100 Hz, which the device is opened at exactly, SDL
// converting for the hardware on the fly). Effects play in place from the game's data as
// chunks; the two music tracks are FLAC, streamed as SDL_mixer's one music stream and looped
// by its decoder. The mixer's master volume does not reach the music stream, so the
// master volume, pause and resume are applied to the stream's own volume and state as well.
//
// On the web the sounds are Ogg Vorbis files that arrive after the first frame: an effect
// asked for before its file is there is not heard (never late), and a track asked for then
// holds the stream, paused or not, and begins the moment its file is there.
#include <map>
#include <string>
#include <vector>
#include "platform/platform.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vel {

class SdlAudio : public Audio {
public:
    // Opens the device at once.
    SdlAudio();
    // Opens it at open(), which the web calls in a task of its own (its audio context is one of
    // the slowest things a page makes); until then nothing plays.
    struct Later {};
    explicit SdlAudio(Later) {}
    bool open();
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

    // The track in the music stream, playing or paused ("" when none).
    const std::string& music_track() const { return music_; }
    // Whether that track waits for its file (the web).
    bool music_waiting() const { return waiting_; }

private:
    struct Ramp { double from, to, left, total; };
    Mix_Chunk* chunk(const std::string& name);
    Mix_Music* track(const std::string& name);
    bool in_stream(const std::string& name) const;
    bool music_paused() const;
    void pause_music(bool paused);
    std::vector<int> channels_of(const std::string& name);
    void apply_volume(const std::string& name);
    bool ok_ = false, tried_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> tracks_;
    std::vector<std::string> channel_name_;
    std::vector<int> channel_priority_;
    std::map<std::string, double> volume_;
    std::map<std::string, Ramp> ramps_;
    std::string music_;
    bool waiting_ = false;   // music_ is asked for, its file not yet there
    bool waiting_loop_ = false, waiting_paused_ = false;
    double master_ = 1;
};

} // namespace vel
