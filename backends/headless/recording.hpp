#pragma once
// The headless backend's audio (it plays nothing but knows what would be playing) and
// the scripted facility layer (links, share sheet, the game's dialogs, game service become
// events that scripted play can see and answer).
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "platform/platform.hpp"

namespace vel {

class HeadlessAudio : public Audio {
public:
    void play(const std::string& name, int priority, bool loop) override;
    void stop(const std::string& name) override;
    void stop_all() override { voices_.clear(); }
    bool playing(const std::string& name) override;
    bool sounding(const std::string& name) override;
    void pause(const std::string& name) override;
    void resume(const std::string& name) override;
    void pause_all() override { all_paused_ = true; }
    void resume_all() override { all_paused_ = false; }
    void master_volume(double v) override { master_ = v; }
    void volume(const std::string& name, double v, int ms) override;
    double get_volume(const std::string& name) override;
    void tick(double seconds) override;
    double master() const { return master_; }

private:
    struct Voice { std::string name; double left; bool loop; bool paused; double volume; };
    std::vector<Voice> voices_;
    std::vector<std::pair<std::string, double>> volumes_;
    bool all_paused_ = false;
    double master_ = 1;
};

class ScriptedServices : public Services {
public:
    using Sink = std::function<void(const std::string& type, const std::string& value)>;
    explicit ScriptedServices(Sink sink) : sink_(std::move(sink)) {}

    void open_url(const std::string& url) override { sink_("open_url", url); }
    void dialog_shown(const std::string& text, bool question) override { sink_(question ? "dialog" : "message", text); }
    bool poll_answer(bool& yes) override;
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) override;
    bool poll_share(bool& completed, int& activity, std::string& name) override;
    void forget_share() override;
    bool service_available() override { return available; }
    bool signed_in() override { return is_signed_in; }
    void sign_in() override { sink_("sign_in", ""); }
    void post_achievement(const std::string& id) override { sink_("achievement", id); }
    void post_score(const std::string& board, double score) override;
    // A phone's service, which shows its own lists: nothing for the game to draw; or, once a
    // script gave their texts, a service of our own, whose lists the game shows in its dialog.
    std::string show_leaderboards(const RecordCatalogue&) override { sink_("show_leaderboards", ""); return leaderboards_text; }
    std::string show_achievements(const RecordCatalogue&) override { sink_("show_achievements", ""); return achievements_text; }

    // Scripted answers: for the question on screen (one given while none is up waits for the
    // next), and for the share sheet that is open.
    void answer(bool yes) { answers_.push_back(yes); }
    void share_result(bool completed, int activity, std::string name) {
        if (share_open_) shares_.push_back({completed, activity, std::move(name)});   // no sheet open: nothing to report
    }
    bool available = false;
    bool is_signed_in = false;
    std::string leaderboards_text, achievements_text;

private:
    struct Share { bool completed; int activity; std::string name; };
    Sink sink_;
    std::deque<bool> answers_;
    std::deque<Share> shares_;
    bool share_open_ = false;
};

} // namespace vel
