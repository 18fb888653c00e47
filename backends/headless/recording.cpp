/*
 * Keeps a list of voices in place of real sound, and turns service calls into events for a sink. A
 * voice enters through play and leaves through stop, a replacing music track, or tick, which is
 * the only clock: without it a sound that does not loop never ends. On the services side, scripted
 * answers and share results wait in queues until the polls take them, oldest first.
 */
#include "backends/headless/recording.hpp"

#include <algorithm>
#include <cstdio>
#include "assets/assets.hpp"

namespace vel {

void HeadlessAudio::play(const std::string& name, int, bool loop) {
    if (assets::is_music(name)) {
        // One music stream, as in the window: a track replaces the one it holds, or is let go.
        auto in_stream = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return assets::is_music(v.name); });
        // Asked before the erase, since in_stream points into voices_; a refused track leaves the
        // current one untouched.
        if (!music_starts(name, in_stream == voices_.end() ? std::string() : in_stream->name)) return;
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return assets::is_music(v.name); }),
                      voices_.end());
    }
    // Effects are not checked for duplicates, so one name may hold several voices, and stop, pause
    // and resume act on them all.
    voices_.push_back({name, assets::sound_duration(name), loop, false, get_volume(name)});
}

void HeadlessAudio::stop(const std::string& name) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name; }),
                  voices_.end());
}

bool HeadlessAudio::playing(const std::string& name) {
    // A paused voice still counts here, unlike in sounding.
    for (auto& v : voices_) if (v.name == name) return true;
    return false;
}

bool HeadlessAudio::sounding(const std::string& name) {
    if (all_paused_) return false;
    for (auto& v : voices_) if (v.name == name && !v.paused) return true;
    return false;
}

void HeadlessAudio::pause(const std::string& name) { for (auto& v : voices_) if (v.name == name) v.paused = true; }
void HeadlessAudio::resume(const std::string& name) { for (auto& v : voices_) if (v.name == name) v.paused = false; }

void HeadlessAudio::volume(const std::string& name, double v, int) {
    for (auto& p : volumes_) if (p.first == name) { p.second = v; return; }
    volumes_.push_back({name, v});
}

double HeadlessAudio::get_volume(const std::string& name) {
    for (auto& p : volumes_) if (p.first == name) return p.second;
    return 1;
}

void HeadlessAudio::tick(double seconds) {
    if (all_paused_) return;
    // Looping and paused voices keep their time. With 0.5 seconds left, ticks of 0.2 leave 0.3,
    // then 0.1, and the third removes the voice.
    for (auto& v : voices_) if (!v.paused && !v.loop) v.left -= seconds;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop && v.left <= 0; }),
                  voices_.end());
}

bool ScriptedServices::poll_answer(bool& yes) {
    if (answers_.empty()) return false;
    yes = answers_.front();
    answers_.pop_front();
    return true;
}

void ScriptedServices::share(const std::string& text, const std::vector<unsigned char>& png,
                             const std::string& image_path) {
    // Set before the events go out, because share_result drops results while no sheet is open.
    share_open_ = true;
    sink_("share", text);
    // A picture kept only in memory (the save folder did not take the file) has no path.
    if (!png.empty()) sink_("snapshot", image_path);
}

bool ScriptedServices::poll_share(bool& completed, int& activity, std::string& name) {
    // On false the outputs are left as they were.
    if (!share_open_ || shares_.empty()) return false;
    share_open_ = false;
    completed = shares_.front().completed;
    activity = shares_.front().activity;
    name = shares_.front().name;
    shares_.pop_front();
    return true;
}

void ScriptedServices::forget_share() {
    // What the sheet would still report, and what the script had it report, go with it.
    share_open_ = false;
    shares_.clear();
}

void ScriptedServices::post_score(const std::string& board, double score) {
    char buf[64];
    // The score is rounded to a whole number: 1234.6 is sent as 1235.
    std::snprintf(buf, sizeof buf, "%s %.0f", board.c_str(), score);
    sink_("leaderboard", buf);
}

} // namespace vel
