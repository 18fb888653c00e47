// The save file: starting from any file, a series of openings that read and write keys
// leaves a file that a fresh start reads back as written, with every other entry of the
// old file as it was, and no temporary file beside it. Every write must succeed: the
// folder is writable and the file readable.
//
// Input: the file at launch (none if empty), NUL, then operations of 9 bytes each: a key
// byte (its low 5 bits pick one of the game's keys; the top bit closes the opening first)
// and a double to write, or, for key bytes with bit 5 set, a read to check.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ini.hpp"
#include "engine/save_file.hpp"
#include "tests/fuzz/fuzz_checks.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

namespace fs = std::filesystem;

namespace {

using vel::fuzz::check;
using vel::fuzz::Entries;
using vel::fuzz::without_first;

const std::pair<const char*, const char*> kKeys[] = {
    {"score_section", "hard_currency"},   {"score_section", "best_score"},       {"score_section", "max_specials"},
    {"score_section", "last_color"},      {"score_section", "bar_type"},         {"score_section", "tutorial"},
    {"score_section", "campaign_available"}, {"score_section", "current_lives"}, {"score_section", "mission_toggled"},
    {"score_section", "saved_date"},      {"score_section", "tutorial50"},       {"score_section", "tutorialhelp"},
    {"score_section", "current_mission"}, {"score_section", "app_rating"},       {"sound_section", "playing"},
    {"color_section", "color_scheme1"},   {"color_section", "color_scheme3"},    {"color_section", "color_scheme8"},
    {"color_section", "color_scheme13"},  {"extras", "note"},
};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string initial = input.substr(0, nul);
    const std::string ops = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    if (initial.size() > vel::SaveFile::kMaxBytes) return 0;   // held: another test's business

    const std::string& dir = vel::fuzz::empty_folder();
    if (!initial.empty()) std::ofstream(dir + "/savedata.ini", std::ios::binary) << initial;

    std::map<size_t, std::string> last;   // key index -> the text its last write stored
    {
        vel::SaveFile save(dir);
        vel::IniDoc expected(initial);   // the file as every write so far left it
        std::optional<vel::SaveFile::Session> s;
        for (size_t at = 0; at + 9 <= ops.size(); at += 9) {
            const auto op = static_cast<unsigned char>(ops[at]);
            const size_t k = (op & 0x1f) % kKeyCount;
            double v;
            std::memcpy(&v, ops.data() + at + 1, sizeof v);
            if ((op & 0x80) && s) check(s->close());
            if (!s || (op & 0x80)) s.emplace(save.open());
            const auto [section, key] = kKeys[k];
            if (op & 0x20) {
                const std::optional<std::string> text = expected.get(section, key);
                const double want = text ? vel::parse_number(*text).value_or(-7.5) : -7.5;
                const double got = s->read(section, key, -7.5);
                check(got == want || (std::isnan(got) && std::isnan(want)));
            } else {
                s->write(section, key, v);
                last[k] = vel::format_number(v);
                expected.set(section, key, last[k]);
            }
        }
        if (s) check(s->close());
        check(!save.held());
    }

    // A fresh start reads back every write, and every other entry as it was.
    vel::SaveFile next(dir);
    Entries old_rest = vel::IniDoc(initial).entries();
    Entries new_rest = next.entries();
    for (const auto& [k, text] : last) {
        check(next.read_raw(kKeys[k].first, kKeys[k].second) == text);
        old_rest = without_first(old_rest, kKeys[k].first, kKeys[k].second);
        new_rest = without_first(new_rest, kKeys[k].first, kKeys[k].second);
    }
    check(old_rest == new_rest);
    const std::vector<std::string> names = files_in(dir);
    check(names.empty() || (names.size() == 1 && names[0] == "savedata.ini"));
    check(!names.empty() || (initial.empty() && last.empty()));
    return 0;
}
