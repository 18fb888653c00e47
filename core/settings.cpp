/*
 * Keeps one table of named strings that starts with built-in values. load_settings writes the
 * file's values over them, and setting() returns a copy of what the table holds at that moment, so
 * a value read before loading is the built-in one.
 */
#include "core/settings.hpp"

#include <map>
#include "engine/file_io.hpp"
#include "engine/ini.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
std::map<std::string, std::string>& table() {
    // Built on the first call and shared by every later one, so an override lasts until the
    // program ends.
    static std::map<std::string, std::string> t = {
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
    };
    return t;
}
}

std::string setting(const std::string& name) {
    auto it = table().find(name);
    // An unknown name gives an empty string; find(), unlike operator[], adds no entry for it.
    return it == table().end() ? std::string() : it->second;
}

void load_settings(const std::string& save_dir) {
    // Read like the save file: a FIFO or a huge file in its place cannot stall the start.
    FileRead r = read_whole_file(save_dir + "/settings.ini", SaveFile::kMaxBytes);
    // If the read fails, the table stays as it was.
    if (r.status != FileRead::Status::ok) return;
    IniDoc doc(r.text);
    // Goes through the table's names, not the file's, so a name the table lacks is ignored and one
    // the file lacks keeps its value.
    for (auto& [name, value] : table())
        if (auto v = doc.get("settings", name)) value = *v;
}

} // namespace vel
