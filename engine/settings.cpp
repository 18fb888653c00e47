#include "engine/settings.hpp"

#include <cstdio>
#include "engine/file_io.hpp"
#include "engine/ini.hpp"
#include "engine/printable.hpp"
#include "engine/save_file.hpp"
#include "platform/platform.hpp"

namespace vel {

namespace {
// The settings that are links: pages, opened as they are, and the feedback address, which
// becomes a mail link with the game's subject after it.
constexpr const char* kPages[] = {"GAME_STORE_PAGE", "AUTHOR_SOCIAL_PAGE", "TESSALUNE_STORE_PAGE"};
constexpr const char* kMailAddress = "FEEDBACK_MAIL_ADDRESS";
constexpr const char* kDeveloperKeys = "DEVELOPER_KEYS";
} // namespace

Settings::Settings()
    : values_{
          {"GAME_STORE_PAGE", "https://velmora.game/store"},
          {"AUTHOR_SOCIAL_PAGE", "https://velmora.game/author"},
          {"TESSALUNE_STORE_PAGE", "https://velmora.game/tessalune"},
          {"FEEDBACK_MAIL_ADDRESS", "feedback@velmora.game"},
          {"LB_CLASSIC_BEST", "LB_CLASSIC_BEST"},
          {"LB_CAMPAIGN", "LB_CAMPAIGN"},
          {"ACH_SPECIALS_1", "ACH_SPECIALS_1"},   {"ACH_SPECIALS_3", "ACH_SPECIALS_3"},
          {"ACH_SPECIALS_5", "ACH_SPECIALS_5"},   {"ACH_SPECIALS_7", "ACH_SPECIALS_7"},
          {"ACH_SPECIALS_10", "ACH_SPECIALS_10"}, {"ACH_SPECIALS_15", "ACH_SPECIALS_15"},
          {"ACH_SPECIALS_20", "ACH_SPECIALS_20"}, {"ACH_SPECIALS_30", "ACH_SPECIALS_30"},
          {"ACH_BOSS_10", "ACH_BOSS_10"}, {"ACH_BOSS_21", "ACH_BOSS_21"}, {"ACH_BOSS_32", "ACH_BOSS_32"},
          {"ACH_BOSS_43", "ACH_BOSS_43"}, {"ACH_BOSS_54", "ACH_BOSS_54"}, {"ACH_BOSS_65", "ACH_BOSS_65"},
          {"ACH_BOSS_76", "ACH_BOSS_76"},
          // 1: the campaign map's arrow keys step the saved progress (for developers).
          {"DEVELOPER_KEYS", "0"},
      } {}

std::string Settings::get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

void Settings::load(const std::string& dir) {
    // Read like the save file: a FIFO or a huge file in its place cannot stall the start.
    const FileRead r = read_whole_file(dir + "/settings.ini", SaveFile::kMaxBytes);
    if (r.status != FileRead::Status::ok) return;
    const IniDoc doc(r.text);
    for (auto& [name, value] : values_) {
        const auto v = doc.get("settings", name);
        if (!v) continue;
        bool passes = true;
        // A page must be a page (a mail link is the feedback address's alone); the address
        // must make the feedback mail's link.
        for (const char* page : kPages)
            if (name == page) passes = page_link(*v) && safe_link(*v);
        if (name == kMailAddress) passes = safe_link(feedback_mail_link(*v));
        if (name == kDeveloperKeys && *v != "0" && *v != "1") {
            passes = false;
            std::fprintf(stderr, "%s\n", printable("velmora: " + dir + "/settings.ini: DEVELOPER_KEYS takes 0 or 1, found \"" +
                                                   *v + "\": the developer keys stay off").c_str());
        }
        if (passes) value = *v;
    }
}

} // namespace vel
