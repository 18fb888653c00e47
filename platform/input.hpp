#pragma once
// The input a backend hands the game: pointer events in canvas units, keys, and the report
// that the system paused the application and let it run again.
#include <cstdint>

namespace vel {

enum class Key { backspace, escape, left, right, space, enter, count };

struct InputEvent {
    enum class Type { Press, Release, Move, SecondaryRelease, KeyDown, KeyUp, Pause } type;
    double x = 0, y = 0;
    Key key = Key::space;
    std::uint32_t time_ms = 0;  // when the system saw it (window only; 0 under a script)
};

} // namespace vel
