/*
 * Synthesises the game's sounds while it runs and plays them through SDL_mixer. make_next turns
 * one name at a time into WAV bytes, on a worker thread or, in the build without threads, from
 * tick; the bytes wait in ready_ until tick has take_ready load them as chunks. Music asked for
 * before its chunk exists waits in pending_ and starts at that point. The other calls reach a
 * sound through channels_of, which finds the channels it plays on by name.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>
#include "assets/assets.hpp"

namespace vel {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kMusicChannels = 2;   // channels 0 and 1 are kept for the two music tracks

// Wraps mono 16-bit samples in a 44-byte WAV header, writing each number low byte first whatever
// the machine's own order. For 1000 samples, `data` is 2000, the RIFF size 2036 and the whole
// result 2044 bytes.
std::vector<unsigned char> wav_of(const std::vector<std::int16_t>& pcm) {
    const std::uint32_t data = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<unsigned char> out(44 + data);
    auto put32 = [&](size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xff; };
    auto put16 = [&](size_t at, std::uint16_t v) { out[at] = v & 0xff; out[at + 1] = v >> 8; };
    std::memcpy(&out[0], "RIFF", 4); put32(4, 36 + data); std::memcpy(&out[8], "WAVE", 4);
    std::memcpy(&out[12], "fmt ", 4); put32(16, 16); put16(20, 1); put16(22, 1);
    put32(24, kRate); put32(28, kRate * 2); put16(32, 2); put16(34, 16);
    std::memcpy(&out[36], "data", 4); put32(40, data);
    for (size_t i = 0; i < pcm.size(); ++i) put16(44 + 2 * i, static_cast<std::uint16_t>(pcm[i]));
    return out;
}
}

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    Mix_AllocateChannels(kChannels);
    // The mixer passes over reserved channels when asked for any free one (-1), so an effect
    // cannot take a music track's place.
    Mix_ReserveChannels(kMusicChannels);
    channel_name_.assign(kChannels, "");
    channel_priority_.assign(kChannels, 0);
    ok_ = true;
    order_ = assets::sound_names();
    // Effects are made first and music last, because music can wait in pending_ while an effect
    // without a chunk is dropped.
    std::stable_partition(order_.begin(), order_.end(), [](const std::string& n) { return !assets::is_music(n); });
#ifdef VELMORA_SYNTH_ON_MAIN_THREAD
    // Temporary, until the sounds are made at build time: the web build has no threads, so
    // tick() makes the next sound, one a frame, on the game's own thread.
#else
    worker_ = std::thread([this] {
        // quit_ is looked at between sounds, so the destructor waits for the one in progress at
        // most.
        while (!quit_ && make_next()) {}
    });
#endif
}

bool SdlAudio::make_next() {
    const size_t i = next_.fetch_add(1);
    if (i >= order_.size()) return false;
    auto wav = wav_of(assets::synthesize(order_[i], kRate));
    // The slow synthesis is done before the lock is taken, so take_ready is never held up by it.
    std::lock_guard<std::mutex> lock(ready_mutex_);
    ready_.emplace_back(order_[i], std::move(wav));
    return true;
}

void SdlAudio::take_ready() {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> ready;
    {
        std::lock_guard<std::mutex> lock(ready_mutex_);
        // Swapping the list out keeps the lock short: the chunks are loaded after it is released.
        ready.swap(ready_);
    }
    for (auto& [name, wav] : ready) {
        // The mixer decodes the WAV into a buffer of its own; ours can go.
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        // A failed load is stored as null, which tells play that the sound is known but cannot be
        // played, rather than still to come.
        chunks_[name] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        auto p = pending_.find(name);
        if (p == pending_.end()) continue;
        const Pending want = p->second;
        pending_.erase(p);
        play(name, want.priority, want.loop);
        // play starts the channel running, so a pause that came while the track was waiting is
        // applied here.
        if (paused_all_ || want.paused) for (int c : channels_of(name)) Mix_Pause(c);
    }
}

SdlAudio::~SdlAudio() {
    quit_ = true;
    // The worker uses this object's members and must end before they go.
    if (worker_.joinable()) worker_.join();
    if (!ok_) return;
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

std::vector<int> SdlAudio::channels_of(const std::string& name) {
    std::vector<int> out;
    // A channel keeps its name after its sound has ended, hence the Mix_Playing test; a paused
    // channel still passes it. When the audio did not open, the list of names is empty and the
    // mixer is not asked.
    for (int c = 0; c < kChannels && c < static_cast<int>(channel_name_.size()); ++c)
        if (channel_name_[c] == name && Mix_Playing(c)) out.push_back(c);
    return out;
}

void SdlAudio::play(const std::string& name, int priority, bool loop) {
    if (!ok_) return;
    auto it = chunks_.find(name);
    if (it == chunks_.end()) {
        // Not synthesised yet: music waits for its chunk, an effect this early is let go.
        if (assets::is_music(name)) pending_[name] = {priority, loop};
        return;
    }
    if (!it->second) return;
    int ch = -1;
    if (assets::is_music(name)) {
        // Each music track has a fixed channel, so starting one again replaces it instead of
        // doubling it.
        ch = name == "boss_soundtrack" ? 1 : 0;
        ch = Mix_PlayChannel(ch, it->second, loop ? -1 : 0);
    } else {
        ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: the quietest claim gives way to a claim as strong or stronger.
            int victim = -1;
            // The lowest priority is taken, and among equals the lowest channel. With claims of 3
            // and 5 held, a new 5 takes the channel of the 3; if all hold 6, no victim is found
            // and the new sound is dropped.
            for (int c = kMusicChannels; c < kChannels; ++c)
                if (channel_priority_[c] <= priority && (victim < 0 || channel_priority_[c] < channel_priority_[victim]))
                    victim = c;
            if (victim >= 0) ch = Mix_PlayChannel(victim, it->second, loop ? -1 : 0);
        }
    }
    if (ch < 0) return;
    channel_name_[ch] = name;
    channel_priority_[ch] = priority;
    // A mixer channel keeps the volume of its last sound, so the new one's must be set. The name
    // has to be stored first, since apply_volume finds channels by it.
    apply_volume(name);
}

void SdlAudio::stop(const std::string& name) {
    pending_.erase(name);
    for (int c : channels_of(name)) Mix_HaltChannel(c);
}
void SdlAudio::stop_all() {
    pending_.clear();
    if (ok_) Mix_HaltChannel(-1);
}
bool SdlAudio::playing(const std::string& name) { return ok_ && (pending_.count(name) || !channels_of(name).empty()); }
bool SdlAudio::sounding(const std::string& name) {
    if (!ok_ || paused_all_) return false;
    if (auto p = pending_.find(name); p != pending_.end() && !p->second.paused) return true;
    for (int c : channels_of(name)) if (!Mix_Paused(c)) return true;
    return false;
}
void SdlAudio::pause(const std::string& name) {
    if (auto p = pending_.find(name); p != pending_.end()) p->second.paused = true;
    for (int c : channels_of(name)) Mix_Pause(c);
}
void SdlAudio::resume(const std::string& name) {
    if (auto p = pending_.find(name); p != pending_.end()) p->second.paused = false;
    for (int c : channels_of(name)) Mix_Resume(c);
}
void SdlAudio::pause_all() {
    paused_all_ = true;
    if (ok_) Mix_Pause(-1);
}
void SdlAudio::resume_all() {
    paused_all_ = false;
    if (ok_) Mix_Resume(-1);
}
void SdlAudio::master_volume(double v) { if (ok_) Mix_MasterVolume(static_cast<int>(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

void SdlAudio::apply_volume(const std::string& name) {
    const double v = get_volume(name);
    for (int c : channels_of(name)) Mix_Volume(c, static_cast<int>(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

void SdlAudio::volume(const std::string& name, double v, int ms) {
    if (ms <= 0) {
        // A ramp still running would overwrite this volume at the next tick.
        ramps_.erase(name);
        volume_[name] = v;
        apply_volume(name);
    } else {
        // Starting from the present volume lets a new ramp take over from an unfinished one
        // without a jump.
        ramps_[name] = {get_volume(name), v, ms / 1000.0, ms / 1000.0};
    }
}

double SdlAudio::get_volume(const std::string& name) {
    auto it = volume_.find(name);
    return it == volume_.end() ? 1.0 : it->second;
}

void SdlAudio::tick(double seconds) {
#ifdef VELMORA_SYNTH_ON_MAIN_THREAD
    if (ok_) make_next();
#endif
    if (ok_) take_ready();
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        Ramp& r = it->second;
        r.left -= seconds;
        // The share of the ramp that has passed. From 1 to 0 over 500 ms, a first tick of 0.1 s
        // leaves 0.4 of 0.5, so f is 0.2 and the volume 0.8. A tick that overshoots gives exactly
        // 1, which lands on the target.
        const double f = r.left <= 0 ? 1.0 : 1.0 - r.left / r.total;
        volume_[it->first] = r.from + (r.to - r.from) * f;
        apply_volume(it->first);
        if (r.left <= 0) it = ramps_.erase(it);
        else ++it;
    }
}

} // namespace vel
