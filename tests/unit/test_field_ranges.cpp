// Every number of the game state and of every kind on every screen holds the range it says it
// can: set by a script to either end of it, the game plays on, draws, takes taps, makes no
// pile of elements, and the sanitizers see no conversion or index go wrong on the way. Just
// past either end, `set` refuses the value with one line naming the field and its range.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "app/host.hpp"
#include "app/numbers.hpp"
#include "app/script.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

// The headless game under a script, as the program runs it.
class TestHost : public Host {
public:
    explicit TestHost(const std::string& name) : h_(name) { h_.game->pin_seed(5); install_rooms(*h_.game); }
    Game& game() override { return *h_.game; }
    void start_game() override {
        if (!started_) h_.game->start();
        started_ = true;
    }
    ScriptedServices& scripted() override { return h_.services; }
    bool frame() override {
        h_.frames(1);
        return true;
    }
    bool screenshot(const std::string& path) override {
        return write_screenshot(h_.game->draw.list(), h_.metrics, h_.game->display_w, h_.game->display_h, path);
    }
    std::string dir() const { return h_.dir; }

private:
    test::HeadlessGame h_;
    bool started_ = false;
};

int run(ScriptRunner& runner, const std::string& script, std::string* err = nullptr) {
    std::ostringstream out;
    const int code = runner.run(ScriptRunner::split_lines(script), out);
    if (err) *err = out.str();
    return code;
}

// Every number a visitor meets, by the name a script sets it with.
struct Target {
    std::string name;   // "KIND.FIELD", "NAME", "NAME[I]"
    NumberRange range;
    bool element;       // a field of a live element (KIND.FIELD)
};

class Lister : public FieldVisitor {
public:
    Lister(std::string prefix, bool element, std::vector<Target>& out)
        : prefix_(std::move(prefix)), element_(element), out_(out) {}
    void field(const char* name, double&, const NumberRange& r) override { add(name, r); }
    void field(const char* name, int&, const NumberRange& r) override { add(name, r); }
    void field(const char*, std::string&) override {}
    void array(const char* name, double*, int n, const std::vector<int>& holes, const NumberRange& r) override {
        // The first and the last entry that mean something.
        std::set<int> at;
        for (int i = 0; i < n; ++i) {
            if (std::find(holes.begin(), holes.end(), i) != holes.end()) continue;
            if (at.empty()) at.insert(i);
            at.insert(i);
            if (at.size() > 2) at.erase(std::prev(at.end(), 2));
        }
        for (int i : at) add(std::string(name) + "[" + std::to_string(i) + "]", r);
    }
    void array(const char*, std::string*, int) override {}

private:
    void add(const std::string& name, const NumberRange& r) {
        if (name == "depth") return;   // a kind's draw depth, read only
        out_.push_back({prefix_ + name, r, element_});
    }
    std::string prefix_;
    bool element_;
    std::vector<Target>& out_;
};

std::string number_text(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

struct Screen {
    const char* name;
    const char* script;   // brings a fresh game to the screen
};

// The screens and the moments of play where the game's kinds are live.
const Screen kScreens[] = {
    {"Title", "seed 3\nframes 40\n"},
    {"BarFilling", "seed 3\nframes 25\ntap start_button\nuntil exists stop_button within 400\nframes 30\n"},
    {"Judged", "seed 3\nframes 25\ntap start_button\nuntil exists stop_button within 400\nframes 30\n"
               "set guess_percentage 40\ntap stop_button\nuntil exists results_shower within 300\nframes 5\n"},
    {"GemsFalling", "seed 3\nstore score_section tutorial 0\nstore score_section mission_toggled 1\n"
                    "set selected_mission 1\ngoto Main_Room\nset current_score 1\nuntil exists stop_button within 400\n"
                    "set guess_percentage 50\nuntil percentage == 50 within 200\npress stop_button\n"
                    "until exists falling_gem within 400\nframes 5\n"},
    {"Results", "seed 3\nframes 5\nset current_score 14\nset best_score 20\ngoto Results_Room\nframes 300\n"},
    {"MissionResults", "seed 3\nframes 5\nset mission_toggled 1\nset campaign_available 1\nset current_mission 4\n"
                       "set selected_mission 4\nset current_score 3\ngoto Results_Room\nframes 300\n"},
    {"Map", "seed 3\nstore score_section tutorial 0\nstore score_section campaign_available 1\n"
            "store score_section current_mission 25\nstore score_section best_score 30\ngoto Starting_Room\n"
            "goto Mission_Room\nframes 40\n"},
    {"WaitForLives", "now 2030-01-01 12:00\nseed 3\nstore score_section tutorial 0\n"
                     "store score_section campaign_available 1\nstore score_section current_lives 0\n"
                     "store score_section hard_currency 60\nstore score_section current_mission 5\n"
                     "goto Starting_Room\ngoto Mission_Room\nframes 10\ntap mission_button\n"
                     "until exists help_cutscene within 60\nframes 30\n"},
    {"Story", "seed 3\nstore score_section tutorial 0\nstore score_section campaign_available 1\n"
              "store score_section current_mission 25\nstore score_section best_score 30\ngoto Starting_Room\n"
              "set selected_mission 22\ngoto Mission_Room\nframes 10\ntap mission_button\nframes 40\n"},
    {"BossIntro", "seed 3\nstore score_section tutorial 0\nstore score_section campaign_available 1\n"
                  "store score_section current_mission 10\nstore score_section best_score 30\n"
                  "goto Starting_Room\ngoto Mission_Room\nframes 10\ntap mission_button\nframes 120\n"},
    {"BossFight", "seed 7\nstore score_section mission_toggled 1\nstore score_section tutorial 0\n"
                  "set selected_mission 10\nset current_mission 10\ngoto Main_Room\nuntil exists boss_button within 400\n"
                  "until percentage_block == 0 within 30\nuntil percentage >= boss.boss_place within 200\n"
                  "press boss_button\nframes 3\n"},
    {"Ending", "seed 3\nstore score_section tutorial 0\nstore score_section campaign_available 1\n"
               "store score_section best_score 60\nstore score_section current_mission 77\ngoto Starting_Room\n"
               "set selected_mission 77\ngoto Mission_Room\nframes 10\ntap mission_button\nframes 60\n"},
    {"Dialog", "seed 3\nframes 5\nset current_score 13\nset best_score 13\nset best_score_is 1\ngoto Results_Room\n"
               "until exists dialog_box within 400\nframes 10\n"},
    {"Shop", "seed 3\nframes 5\nset hard_currency 100\ngoto Shop_Room\nframes 30\ntap color_button3\nframes 5\n"},
    {"Extras", "seed 3\nframes 5\ngoto Help_Room\nframes 60\n"},
    {"Help", "seed 3\nuntil help_button.animation_mode == 4 within 20\ntap help_button\nframes 30\n"},
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FieldRanges : public ::testing::TestWithParam<Screen> {};

TEST_P(FieldRanges, EveryNumberAtEitherEndOfItsRangePlaysOnAndJustPastItIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the sanitizers that watch the conversions are the native build's";
#endif
    const Screen& screen = GetParam();
    std::vector<Target> targets;
    {
        TestHost host("ranges");
        ScriptRunner runner(host, "");
        ASSERT_EQ(run(runner, screen.script), 0) << screen.name;
        Game& g = host.game();
        Lister globals("", false, targets);
        g.st.visit(globals);
        std::set<std::string> kinds;
        for (Element* e : g.draw_order()) {
            if (!kinds.insert(e->kind()).second) continue;
            Lister fields(std::string(e->kind()) + ".", true, targets);
            g.find_kind(e->kind())->all_fields(fields);   // the oldest of the kind, as `set` finds it
        }
    }
    ASSERT_GT(targets.size(), 47u);
    // The game state's numbers all at one end together; each field of a kind at each end alone.
    std::vector<std::pair<std::string, std::string>> cases;   // the set lines, the kind to tap
    for (const bool high : {false, true}) {
        std::string lines;
        for (const Target& t : targets)
            if (!t.element) lines += "set " + t.name + " " + number_text(high ? t.range.hi : t.range.lo) + "\n";
        cases.emplace_back(lines, "");
    }
    for (const Target& t : targets)
        if (t.element)
            for (const double end : {t.range.lo, t.range.hi})
                cases.emplace_back("set " + t.name + " " + number_text(end) + "\n", t.name.substr(0, t.name.find('.')));
    for (const auto& [lines, kind] : cases) {
        SCOPED_TRACE(std::string(screen.name) + ":\n" + lines);
        TestHost host("ranges");
        ScriptRunner runner(host, "");
        ASSERT_EQ(run(runner, screen.script), 0);
        std::string err;
        ASSERT_EQ(run(runner, lines + "frames 2\nscreenshot " + host.dir() + "/a.png\n", &err), 0) << err;
        if (!kind.empty()) run(runner, "tap " + kind + "\n");   // it may have gone
        EXPECT_EQ(run(runner, "tap 360 640\nframes 60\ntap 100 1200\nframes 30\nscreenshot " + host.dir() + "/b.png\n",
                      &err), 0) << err;
        EXPECT_LT(host.game().draw_order().size(), 1500u);
    }
    // Just past either end: refused, naming the field and its range, and nothing changes.
    TestHost host("ranges");
    ScriptRunner runner(host, "");
    ASSERT_EQ(run(runner, screen.script), 0);
    for (const Target& t : targets) {
        const double step = t.range.whole ? 1 : std::max(1.0, std::abs(t.range.hi) * 1e-6);
        for (const double past : {t.range.lo - step, t.range.hi + step}) {
            std::string err;
            const std::string line = "set " + t.name + " " + number_text(past);
            EXPECT_EQ(run(runner, line + "\n", &err), 2) << line;
            EXPECT_NE(err.find(": expected a number for " + t.name + " (" + describe(t.range) + "), found " +
                               number_text(past) + "\n"), std::string::npos) << err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OnEveryScreen, FieldRanges, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vel
