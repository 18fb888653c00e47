/*
 * Keeps the best value posted for each key in one INI file and turns what is kept into texts for
 * the player. Each post reads the file, compares, and replaces it only if the value rose; the
 * lists read it again, so no copy in memory can fall out of step with the disk. The first failed
 * read or write in a post switches posting off for the life of the object, while the lists go on
 * trying to read.
 */
#include "backends/sdl/local_game_service.hpp"

#include <cstdio>
#include "engine/ini.hpp"
#include "engine/printable.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
constexpr const char* kServiceFile = "game_service.ini";
}

LocalGameService::LocalGameService(std::string save_dir) : dir_(std::move(save_dir)) {
    remove_stale_temporaries(dir_, kServiceFile);
}

std::string LocalGameService::path() const { return dir_ + "/" + kServiceFile; }

void LocalGameService::unavailable(const char* doing, const std::string& why, const char* consequence) {
    if (!available_) return;
    available_ = false;
    std::fprintf(stderr, "%s\n",
                 printable(std::string("velmora: cannot ") + doing + " " + path() + " (" + why + "): " + consequence)
                     .c_str());
}

void LocalGameService::keep_max(const std::string& section, const std::string& key, double value) {
    if (!available_) return;
    FileRead r = read_whole_file(path(), SaveFile::kMaxBytes, fault_fn);
    // A missing file is not refused here: the post goes on and writes the first one.
    if (r.status == FileRead::Status::unreadable || r.status == FileRead::Status::too_large) {
        unavailable("read", r.why, "the local game service leaves it as it is and keeps nothing more");
        return;
    }
    IniDoc doc(r.text);
    if (auto old = doc.get(section, key)) {
        // With 41 kept, a post of 41 or 30 ends here without a write, and 45 goes on. Kept text
        // that is no number does not block the new value.
        if (auto n = parse_number(*old); n && *n >= value) return;
    }
    if (!doc.set(section, key, format_number(value))) return;
    std::string why;
    if (!replace_file(dir_, kServiceFile, doc.serialize(), &why, fault_fn)) {
        unavailable("write", why, "the local game service is not keeping scores");
        return;
    }
    if (on_stored) on_stored();
}

bool LocalGameService::read(Kept& out) const {
    // Cleared first, so the caller's earlier contents never mix with the file's, even when the
    // read fails.
    out = {};
    FileRead r = read_whole_file(path(), SaveFile::kMaxBytes, fault_fn);
    // No file yet means nothing was posted: a success with empty lists, not an error.
    if (r.status == FileRead::Status::missing) return true;
    if (r.status != FileRead::Status::ok) return false;
    IniDoc doc(r.text);
    for (auto& [section, key, text] : doc.entries()) {
        auto n = parse_number(text);
        // One damaged entry is skipped and the rest still count.
        if (!n) continue;
        if (section == "leaderboards") out.leaderboards[key] = *n;
        else if (section == "achievements" && *n >= 1) out.achievements.insert(key);
    }
    return true;
}

std::string LocalGameService::leaderboards_text(const RecordCatalogue& records, const std::string& where) const {
    Kept kept;
    if (!read(kept)) return "The scores " + where + " cannot be read.";
    // A line for each board and one for where they are kept, as the game's dialog draws them.
    std::string text;
    // The catalogue sets the order and the titles; a kept board that it does not list is not
    // shown.
    for (const auto& board : records.leaderboards) {
        auto it = kept.leaderboards.find(board.id);
        text += board.title + ": " + (it == kept.leaderboards.end() ? "none yet" : board.value_prefix + format_number(it->second));
        text += "#";
    }
    return text + "(" + where + ")";
}

std::string LocalGameService::achievements_text(const RecordCatalogue& records, const std::string& where) const {
    Kept kept;
    if (!read(kept)) return "The achievements " + where + " cannot be read.";
    int unlocked = 0;
    std::string lines;
    for (const auto& a : records.achievements) {
        const bool has = kept.achievements.count(a.id) > 0;
        // Counts only achievements in the catalogue, so the number can't exceed the total beside
        // it.
        unlocked += has;
        lines += std::string("#") + (has ? "[x] " : "[  ] ") + a.title;
    }
    // Each line already starts with '#', so the one after the bracket makes the blank line: "1 of
    // 2 unlocked (...)##[x] A#[  ] B".
    return std::to_string(unlocked) + " of " + std::to_string(records.achievements.size()) + " unlocked (" + where +
           ")#" + lines;
}

} // namespace vel
