/*
 * Keeps the best value posted for each key in an ini file. Achievements and scores both pass
 * through keep_max, which reads the whole file, compares, and replaces it only when the new value
 * is higher. No copy is held in memory between posts, so each post starts from what is on disk.
 */
#include "platform/sdl/local_game_service.hpp"

#include <cstdio>
#include "engine/file_io.hpp"
#include "engine/ini.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
constexpr const char* kServiceFile = "game_service.ini";
}

LocalGameService::LocalGameService(std::string save_dir) : dir_(std::move(save_dir)) {
    remove_stale_temporaries(dir_, kServiceFile);
}

std::string LocalGameService::path() const { return dir_ + "/" + kServiceFile; }

void LocalGameService::keep_max(const std::string& section, const std::string& key, double value) {
    const std::string file = path();
    FileRead r = read_whole_file(file, SaveFile::kMaxBytes);
    if (r.status == FileRead::Status::unreadable || r.status == FileRead::Status::too_large) {
        if (!told_unreadable_)
            std::fprintf(stderr, "velmora: cannot read %s (%s): the local game service leaves it as it is\n",
                         file.c_str(), r.why.c_str());
        told_unreadable_ = true;
        return;
    }
    IniDoc doc(r.text);
    if (auto old = doc.get(section, key)) {
        // An equal value stops here as well: an achievement posted again finds 1 >= 1 and costs no
        // write. A kept value that is no number falls through and is replaced.
        if (auto n = parse_number(*old); n && *n >= value) return;
    }
    if (!doc.set(section, key, format_number(value))) return;
    std::string why;
    if (!replace_file(dir_, kServiceFile, doc.serialize(), &why)) {
        if (!told_unwritable_)
            std::fprintf(stderr, "velmora: cannot write %s (%s): the local game service is not keeping scores\n",
                         file.c_str(), why.c_str());
        told_unwritable_ = true;
        return;
    }
    // A write that succeeds rearms the message, so a later failure is told again.
    told_unwritable_ = false;
    if (on_stored) on_stored();
}

} // namespace vel
