#pragma once
// The web's sounds are files of their own beside the page (sounds/*.ogg), fetched once the
// title is on the canvas so that nothing of them stands between a phone and the first frame.
// Each one that arrives whole and of its format is handed to the assets, then `arrived(name)`
// runs; one that fails (the network gone, an error page) stays silent, never a wrong sound.
// When all have come or failed, the service worker (sw.js) is registered.
#include <functional>
#include <string>

namespace vel {

void fetch_sounds(std::function<void(const std::string& name)> arrived);

// The sound a file of the site is ("sounds/boss_hit1.ogg" -> "boss_hit1"), "" for none.
std::string sound_of_file(const std::string& file);

} // namespace vel
