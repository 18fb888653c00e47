#pragma once
// The game service of a desktop or a browser: a local one that keeps what was posted in
// game_service.ini in the save folder ([achievements] id=1, [leaderboards] board=best
// score). A post never lowers what is kept. The file is written like the save file: a file
// that cannot be read is never written over, and each change replaces the file atomically.
// A problem is told once on standard error.
#include <functional>
#include <string>

namespace vel {

class LocalGameService {
public:
    // Removes what an interrupted write of the file left in the folder.
    explicit LocalGameService(std::string save_dir);
    void post_achievement(const std::string& id) { keep_max("achievements", id, 1); }
    void post_score(const std::string& board, double score) { keep_max("leaderboards", board, score); }
    std::string path() const;

    // Runs after every write that reached the file (the web build copies it to the
    // browser's storage from here).
    std::function<void()> on_stored;

private:
    void keep_max(const std::string& section, const std::string& key, double value);
    std::string dir_;
    bool told_unreadable_ = false;
    bool told_unwritable_ = false;
};

} // namespace vel
