#pragma once
// The game's settings: the outbound links, the game service's identifiers and the developer
// keys. Each has a built-in value; a `settings.ini` in the save folder ([settings]
// NAME=value) overrides it, and it is read when the game starts. A link from the file that
// fails the link check keeps its built-in value; DEVELOPER_KEYS takes 0 or 1, and any other
// value is told on standard error and leaves them off. Every game has its own, so that games
// run side by side apart.
#include <map>
#include <string>

namespace vel {

class Settings {
public:
    Settings();
    // Reads dir/settings.ini over the built-in values; a missing or unreadable file changes nothing.
    void load(const std::string& dir);
    // The value of a setting; "" for a name the game does not have.
    std::string get(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace vel
