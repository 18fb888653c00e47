#pragma once
// The game service of a desktop (or a browser): a local one that keeps what was posted in
// game_service.ini in the save folder ([achievements] id=1, [leaderboards] board=best
// score). A post never lowers what is kept. The file is written like the save file, through
// its atomic writer: a file that cannot be read is never written over, and each change
// replaces the file whole. A problem is told once on standard error.
//
// A file that cannot be read or written makes the service unavailable for the rest of the
// launch: the game asks before every post and marks nothing as reported while it is, so what
// could not be kept is posted again at a later start.
#include <functional>
#include <map>
#include <set>
#include <string>
#include "engine/file_io.hpp"
#include "platform/platform.hpp"

namespace vel {

class LocalGameService {
public:
    // Removes what an interrupted write of the file left in the folder.
    explicit LocalGameService(std::string save_dir);
    bool available() const { return available_; }
    void post_achievement(const std::string& id) { keep_max("achievements", id, 1); }
    void post_score(const std::string& board, double score) { keep_max("leaderboards", board, score); }
    std::string path() const;

    // What is kept, read from the file now; false if it cannot be read.
    struct Kept {
        std::map<std::string, double> leaderboards;
        std::set<std::string> achievements;
    };
    bool read(Kept& out) const;

    // The lists as a player reads them in the game's dialog, lines broken by '#', with where
    // they are kept ("kept on this computer"): "Best classic score: 41#Campaign: mission
    // 23#(kept on this computer)"; "5 of 15 unlocked (kept on this computer)", a blank line
    // and a line per achievement.
    std::string leaderboards_text(const RecordCatalogue& records, const std::string& where) const;
    std::string achievements_text(const RecordCatalogue& records, const std::string& where) const;

    // Runs after every write that reached the file.
    std::function<void()> on_stored;
    // Failures injected into the file's reads and writes, for tests.
    FaultFn fault_fn;

private:
    void keep_max(const std::string& section, const std::string& key, double value);
    void unavailable(const char* doing, const std::string& why, const char* consequence);
    std::string dir_;
    bool available_ = true;
};

} // namespace vel
