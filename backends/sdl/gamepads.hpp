#pragma once
// The gamepads, through SDL's game controller API: every one plugged in, and plugged in or
// pulled out while the game runs, is one gamepad to the game. Its left stick stands for the
// d-pad. A gamepad pulled out while it holds buttons lets them go without a release.
#include <array>
#include <cstddef>
#include <vector>
#include "platform/input.hpp"

typedef union SDL_Event SDL_Event;
struct _SDL_GameController;

namespace vel {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller support; false where the system has none (the game then
    // plays on without gamepads). The gamepads already plugged in arrive as events.
    bool open();
    // A system event as the game's input; false for an event that is no gamepad's.
    bool handle(const SDL_Event& e, std::vector<InputEvent>& out);
    std::size_t plugged() const { return pads_.size(); }

    // How far the stick must lean to stand for the d-pad, and how far back it must come to let
    // go (of SDL's 32767).
    static constexpr int kStickOn = 16384, kStickOff = 8192;

private:
    static constexpr int kButtons = static_cast<int>(PadButton::count);
    // Who holds a button on one pad: the button itself, or the stick standing for the d-pad.
    static constexpr unsigned kByButton = 1, kByStick = 2;
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int id = -1;   // SDL's instance id of its joystick
        std::array<unsigned, kButtons> held = {};
        int stick_x = 0, stick_y = 0;   // -1, 0 or 1
    };
    Pad* find(int id);
    static bool pulled_out(const Pad& p);
    void hold(Pad& p, PadButton b, unsigned by, bool down, std::vector<InputEvent>& out);
    void stick(Pad& p, int& dir, int value, PadButton minus, PadButton plus, std::vector<InputEvent>& out);

    bool open_ = false;
    std::vector<Pad> pads_;
    std::array<int, kButtons> down_ = {};   // how many holds each button of the game's gamepad has
};

} // namespace vel
