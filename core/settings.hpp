#pragma once
#include <string>

namespace vel {
// The game's settings: outbound links and the game service's identifiers. Each has a
// built-in value; a `settings.ini` in the save folder ([settings] NAME=value) overrides it.
std::string setting(const std::string& name);
void load_settings(const std::string& save_dir);
}
