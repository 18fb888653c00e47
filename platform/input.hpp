#pragma once
// The input a backend hands the game: pointer events in canvas units, keys, the gamepad's
// buttons, and the report that the system paused the application and let it run again.
#include <cstdint>

namespace vel {

// `backtab` is Tab with Shift held. Every key has a name (below) by which scripts and
// recordings know it.
enum class Key { backspace, escape, left, right, space, enter, up, down, tab, backtab, count };

// The buttons of a gamepad, as SDL's game controller API names them. The backend turns the
// left stick into the d-pad's four buttons.
enum class PadButton { a, b, x, y, back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, count };

struct InputEvent {
    // PadRemoved: the gamepad went away; every button it held is let go without a release.
    enum class Type { Press, Release, Move, SecondaryRelease, KeyDown, KeyUp, PadDown, PadUp, PadRemoved, Pause } type;
    double x = 0, y = 0;
    Key key = Key::space;
    PadButton pad = PadButton::a;
    std::uint32_t time_ms = 0;  // when the system saw it (window only; 0 under a script)
};

// The names of keys and gamepad buttons in scripts and recordings ("backspace", "shift+tab",
// "a", "dpleft", ...), and back. A name the game does not have is false.
const char* key_name(Key k);
bool key_by_name(const char* name, Key& out);
const char* pad_button_name(PadButton b);
bool pad_button_by_name(const char* name, PadButton& out);

} // namespace vel
