// The script runner: any text, run as a script on a fresh headless game, ends with exit code
// 0, 1 or 2; on the error stream only printable lines that name their script line (the
// notices of a replay given another display or device, and on 1 or 2 the error);
// every dump a line of valid JSON; and no crash, leak or undefined behaviour on the way, in
// the runner or in the game it drives.
//
// Input: the script's text. A first line "# args: ..." gives command-line options first
// (--device, --display), read by the program's own option parser, as the scenarios do.
//
// Each input has a budget of frames (a screenshot costs a thousand), so that `frames
// 2000000000` or a long `until` ends the input instead of hanging the fuzzer. Screenshots
// are drawn and written, always to one file of the fuzzer's folder, never where the script
// says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.hpp"
#include "app/run.hpp"
#include "app/script.hpp"
#include "engine/game.hpp"
#include "engine/printable.hpp"
#include "backends/headless/recording.hpp"
#include "backends/headless/screenshot.hpp"
#include "backends/raster/ttf_metrics.hpp"
#include "tests/fuzz/fuzz_checks.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr long kFrameBudget = 3000;      // 50 seconds of play
constexpr long kScreenshotCost = 1000;   // a screenshot takes about as long as this many frames

using vel::fuzz::check;

using vel::fuzz::folder;

struct OutOfFrames {};

// The headless game with a budget of frames.
class FuzzHost : public vel::Host {
public:
    FuzzHost(vel::TtfMetrics& metrics, const vel::Options& o)
        : metrics_(metrics),
          services_([this](const std::string& t, const std::string& v) { game_->record_event(t, v); }) {
        game_ = std::make_unique<vel::Game>(vel::Platform{&metrics_, &audio_, &services_}, folder() + "/save");
        game_->on_quit = [this] { game_->record_event("quit"); };
        vel::configure(*game_, o, true);
    }
    vel::Game& game() override { return *game_; }
    void start_game() override {
        if (!started_) {
            started_ = true;
            game_->start();
        }
    }
    vel::ScriptedServices& scripted() override { return services_; }
    bool frame() override {
        spend(1);
        game_->frame();
        audio_.tick(vel::kFrameSeconds);
        return true;
    }
    bool screenshot(const std::string&) override {
        spend(kScreenshotCost);
        return vel::write_screenshot(game_->draw.list(), metrics_, game_->display_w, game_->display_h,
                                     folder() + "/shot.png");
    }

private:
    void spend(long frames) {
        budget_ -= frames;
        if (budget_ < 0) throw OutOfFrames{};
    }
    vel::TtfMetrics& metrics_;
    vel::HeadlessAudio audio_;
    vel::ScriptedServices services_;
    std::unique_ptr<vel::Game> game_;
    bool started_ = false;
    long budget_ = kFrameBudget;
};

// Nothing but characters a terminal shows: no control bytes, no DEL, only whole UTF-8.
bool printable_text(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = vel::utf8_length_at(s, i);
        if (n == 0 || c < 0x20 || c == 0x7f || (c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0)) return false;
        i += n;
    }
    return true;
}

// The options of a first line "# args: ...", as the program would take them; false if the
// parser refused them (having said why, on one line).
bool options_of(const std::vector<std::string>& lines, vel::Options& o) {
    const std::string prefix = "# args: ";
    if (lines.empty() || lines[0].rfind(prefix, 0) != 0) return true;
    std::vector<std::string> words = {"velmora"};
    std::istringstream in(lines[0].substr(prefix.size()));
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string err;
    if (vel::parse_options(static_cast<int>(words.size()), argv.data(), o, err)) return true;
    check(!err.empty() || words.size() > 1);
    check(err.find('\n') == std::string::npos && printable_text(vel::printable(err)));
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vel::TtfMetrics metrics;
    check(metrics.ok());

    const std::string& dir = vel::fuzz::empty_folder();
    fs::create_directory(dir + "/save");
    const std::string dump_path = dir + "/dump.json";

    const auto lines = vel::ScriptRunner::split_lines(std::string_view(reinterpret_cast<const char*>(data), size));
    vel::Options options;
    if (!options_of(lines, options)) return 0;
    // Only what decides the game's world; a script cannot reach the rest of the program.
    options.script.clear();
    options.dump.clear();
    options.record.clear();
    options.export_assets.clear();
    options.save_dir.clear();

    std::ostringstream err;
    int code = -1;
    {
        FuzzHost host(metrics, options);
        vel::ScriptRunner runner(host, dump_path);
        runner.given(options.display_w, options.display_h, options.device);
        try {
            code = runner.run(lines, err);
        } catch (const OutOfFrames&) {
            code = 0;   // the budget ended the input, not the script: what it said held
        }
    }

    check(code == 0 || code == 1 || code == 2);
    // Printable lines, each naming its script line: the notices of lines that held (a
    // recording's display in place of the command line's), and on 1 or 2 the error last.
    const std::string e = err.str();
    check(e.empty() || e.back() == '\n');
    size_t said = 0;
    for (size_t at = 0; at < e.size(); ++said) {
        const size_t end = e.find('\n', at);
        const std::string_view l = std::string_view(e).substr(at, end - at);
        check(l.size() >= 1 && printable_text(l) && l.rfind("script line ", 0) == 0);
        at = end + 1;
    }
    check(code == 0 || said >= 1);

    // Every dump is one line holding one JSON object.
    std::error_code ec;
    if (fs::exists(dump_path, ec)) {
        std::ifstream in(dump_path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            check(!j.is_discarded() && j.is_object() && j.contains("frame") && j.contains("save"));
        }
    }
    return 0;
}
