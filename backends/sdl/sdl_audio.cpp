#include "backends/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include "assets/assets.hpp"

namespace vel {

namespace {
constexpr int kChannels = 32;

// A sound that comes as a file of its own (the web), which may not have arrived yet.
bool fetched(const std::string& name) {
    const std::string file = "sounds/" + name + ".";
    for (const std::string& f : assets::sound_files_to_fetch())
        if (f.rfind(file, 0) == 0) return true;
    return false;
}

int mixer_level(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME); }
}

SdlAudio::SdlAudio() { open(); }

bool SdlAudio::open() {
    if (ok_ || tried_) return ok_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Exactly the format the sounds were made in: no change allowed, so what the mixer is
    // given is what it mixes, and SDL alone adapts the result to the hardware.
    if (Mix_OpenAudioDevice(assets::kSoundRate, AUDIO_S16LSB, 1, 1024, nullptr, 0) != 0) return false;
    Mix_AllocateChannels(kChannels);
    channel_name_.assign(kChannels, "");
    channel_priority_.assign(kChannels, 0);
    ok_ = true;
    Mix_MasterVolume(mixer_level(master_));   // as set before
    return true;
}

SdlAudio::~SdlAudio() {
    if (!ok_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [n, m] : tracks_) if (m) Mix_FreeMusic(m);
    for (auto& [n, c] : chunks_) if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

// A sound whose file has not arrived yet (the web) is not remembered as missing: it is
// looked for again the next time it is asked for.
Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    const assets::ShippedSound s = assets::shipped_sound(name);
    if (!s.data) return nullptr;
    Mix_Chunk* c = nullptr;
    if (s.format == assets::SoundFormat::pcm) {
        // The samples stay where the build put them; the chunk only points at them.
        c = Mix_QuickLoad_RAW(const_cast<Uint8*>(s.data), static_cast<Uint32>(s.size));
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(s.data, static_cast<int>(s.size))) {
        c = Mix_LoadWAV_RW(rw, 1);   // decoded once, into the mixer's format
    }
    chunks_[name] = c;
    return c;
}

Mix_Music* SdlAudio::track(const std::string& name) {
    auto it = tracks_.find(name);
    if (it != tracks_.end()) return it->second;
    const assets::ShippedSound s = assets::shipped_sound(name);
    if (!s.data) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(s.data, static_cast<int>(s.size));
    Mix_Music* m = rw ? Mix_LoadMUSType_RW(rw, s.format == assets::SoundFormat::vorbis ? MUS_OGG : MUS_FLAC, 1) : nullptr;
    tracks_[name] = m;
    return m;
}

bool SdlAudio::in_stream(const std::string& name) const {
    return ok_ && !music_.empty() && music_ == name && (waiting_ || Mix_PlayingMusic());
}

bool SdlAudio::music_paused() const { return waiting_ ? waiting_paused_ : Mix_PausedMusic() != 0; }

void SdlAudio::pause_music(bool paused) {
    if (waiting_) waiting_paused_ = paused;
    else if (paused) Mix_PauseMusic();
    else Mix_ResumeMusic();
}

std::vector<int> SdlAudio::channels_of(const std::string& name) {
    std::vector<int> out;
    for (int c = 0; c < kChannels && c < static_cast<int>(channel_name_.size()); ++c)
        if (channel_name_[c] == name && Mix_Playing(c)) out.push_back(c);
    return out;
}

void SdlAudio::play(const std::string& name, int priority, bool loop) {
    if (!ok_) return;
    if (assets::is_music(name)) {
        if (!music_starts(name, in_stream(music_) ? music_ : std::string())) return;
        Mix_Music* m = track(name);
        waiting_ = false;
        if (!m) {
            // Its file is still on its way: the stream holds the track as asked for, and it
            // begins, from its beginning, the moment the file is there (tick).
            if (assets::shipped_sound(name).data || !fetched(name)) return;
            Mix_HaltMusic();
            music_ = name;
            waiting_ = true;
            waiting_loop_ = loop;
            waiting_paused_ = false;
            return;
        }
        // Starting the stream (again) plays the track from its beginning, unpaused, as a
        // chunk started on its channel would.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) return;
        music_ = name;
        apply_volume(name);
        return;
    }
    Mix_Chunk* c = chunk(name);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: the quietest claim gives way to a claim as strong or stronger.
        int victim = -1;
        for (int k = 0; k < kChannels; ++k)
            if (channel_priority_[k] <= priority && (victim < 0 || channel_priority_[k] < channel_priority_[victim]))
                victim = k;
        if (victim >= 0) ch = Mix_PlayChannel(victim, c, loop ? -1 : 0);
    }
    if (ch < 0) return;
    channel_name_[ch] = name;
    channel_priority_[ch] = priority;
    apply_volume(name);
}

void SdlAudio::stop(const std::string& name) {
    if (in_stream(name)) {
        Mix_HaltMusic();
        music_.clear();
        waiting_ = false;
    }
    for (int c : channels_of(name)) Mix_HaltChannel(c);
}

void SdlAudio::stop_all() {
    if (!ok_) return;
    Mix_HaltMusic();
    music_.clear();
    waiting_ = false;
    Mix_HaltChannel(-1);
}

bool SdlAudio::playing(const std::string& name) {
    if (!ok_) return false;
    if (assets::is_music(name)) return in_stream(name);
    return !channels_of(name).empty();
}

bool SdlAudio::sounding(const std::string& name) {
    if (!ok_) return false;
    if (assets::is_music(name)) return in_stream(name) && !music_paused();
    for (int c : channels_of(name)) if (!Mix_Paused(c)) return true;
    return false;
}

void SdlAudio::pause(const std::string& name) {
    if (in_stream(name)) pause_music(true);
    for (int c : channels_of(name)) Mix_Pause(c);
}

void SdlAudio::resume(const std::string& name) {
    if (in_stream(name)) pause_music(false);
    for (int c : channels_of(name)) Mix_Resume(c);
}

void SdlAudio::pause_all() {
    if (!ok_) return;
    Mix_Pause(-1);
    pause_music(true);
}

void SdlAudio::resume_all() {
    if (!ok_) return;
    Mix_Resume(-1);
    pause_music(false);
}

void SdlAudio::master_volume(double v) {
    master_ = std::clamp(v, 0.0, 1.0);
    if (!ok_) return;
    Mix_MasterVolume(mixer_level(master_));
    if (!music_.empty()) apply_volume(music_);
}

void SdlAudio::apply_volume(const std::string& name) {
    if (!ok_) return;
    const double v = get_volume(name);
    if (assets::is_music(name)) {
        // The stream has one volume: the track's, under the master volume.
        if (name == music_) Mix_VolumeMusic(mixer_level(v * master_));
        return;
    }
    for (int c : channels_of(name)) Mix_Volume(c, mixer_level(v));
}

void SdlAudio::volume(const std::string& name, double v, int ms) {
    if (ms <= 0) {
        ramps_.erase(name);
        volume_[name] = v;
        apply_volume(name);
    } else {
        ramps_[name] = {get_volume(name), v, ms / 1000.0, ms / 1000.0};
    }
}

double SdlAudio::get_volume(const std::string& name) {
    auto it = volume_.find(name);
    return it == volume_.end() ? 1.0 : it->second;
}

void SdlAudio::tick(double seconds) {
    if (waiting_ && assets::shipped_sound(music_).data) {
        // The file of the track in the stream has arrived: it begins now, in the state the
        // stream was left in (paused, its volume).
        waiting_ = false;
        Mix_Music* m = track(music_);
        if (m && Mix_PlayMusic(m, waiting_loop_ ? -1 : 1) == 0) {
            if (waiting_paused_) Mix_PauseMusic();
            apply_volume(music_);
        } else {
            music_.clear();
        }
    }
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        Ramp& r = it->second;
        r.left -= seconds;
        const double f = r.left <= 0 ? 1.0 : 1.0 - r.left / r.total;
        volume_[it->first] = r.from + (r.to - r.from) * f;
        apply_volume(it->first);
        if (r.left <= 0) it = ramps_.erase(it);
        else ++it;
    }
}

} // namespace vel
