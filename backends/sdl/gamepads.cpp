#include "backends/sdl/gamepads.hpp"

#include <SDL.h>

namespace vel {

namespace {
bool pad_button_of(Uint8 sdl, PadButton& out) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::a; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::b; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::x; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::leftshoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::rightshoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::dpup; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::dpdown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::dpleft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::dpright; return true;
    default: return false;
    }
}
} // namespace

Gamepads::~Gamepads() {
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::open() {
    if (!open_) open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return open_;
}

bool Gamepads::pulled_out(const Pad& p) { return !SDL_GameControllerGetAttached(p.controller); }

Gamepads::Pad* Gamepads::find(int id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void Gamepads::hold(Pad& p, PadButton b, unsigned by, bool down, std::vector<InputEvent>& out) {
    const int i = static_cast<int>(b);
    if (((p.held[i] & by) != 0) == down) return;
    const bool was = p.held[i] != 0;
    p.held[i] = down ? p.held[i] | by : p.held[i] & ~by;
    if (was == (p.held[i] != 0)) return;   // the other of stick and d-pad holds it still
    // One gamepad to the game: a button goes down with its first hold and up with its last.
    if (down && down_[i]++ == 0) out.push_back({InputEvent::Type::PadDown, 0, 0, Key::space, b});
    if (!down && --down_[i] == 0) out.push_back({InputEvent::Type::PadUp, 0, 0, Key::space, b});
}

void Gamepads::stick(Pad& p, int& dir, int value, PadButton minus, PadButton plus, std::vector<InputEvent>& out) {
    // Leaning past kStickOn presses that way; coming back within kStickOff lets go.
    int now = dir;
    if (value <= -kStickOn) now = -1;
    else if (value >= kStickOn) now = 1;
    else if (value > -kStickOff && value < kStickOff) now = 0;
    if (now == dir) return;
    if (dir != 0) hold(p, dir < 0 ? minus : plus, kByStick, false, out);
    dir = now;
    if (dir != 0) hold(p, dir < 0 ? minus : plus, kByStick, true, out);
}

bool Gamepads::handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (find(id)) {
            SDL_GameControllerClose(c);   // told twice: SDL counts its opens
            return true;
        }
        Pad p;
        p.controller = c;
        p.id = id;
        pads_.push_back(p);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        Pad* p = find(e.cdevice.which);
        if (!p) return true;
        bool held = false;
        for (unsigned h : p->held) held = held || h != 0;
        SDL_GameControllerClose(p->controller);
        pads_.erase(pads_.begin() + (p - pads_.data()));
        if (held) {
            // The game lets every button of its gamepad go; the pads still plugged in start
            // again from nothing held.
            out.push_back({InputEvent::Type::PadRemoved});
            down_ = {};
            for (Pad& other : pads_) {
                other.held = {};
                other.stick_x = other.stick_y = 0;
            }
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* p = find(e.cbutton.which);
        PadButton b;
        // A pad pulled out first lets go of everything it held (SDL recentres it), then goes:
        // those releases are no player's, and the removal tells what they held.
        if (!p || pulled_out(*p)) return true;
        if (pad_button_of(e.cbutton.button, b)) hold(*p, b, kByButton, e.type == SDL_CONTROLLERBUTTONDOWN, out);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* p = find(e.caxis.which);
        if (!p || pulled_out(*p)) return true;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick(*p, p->stick_x, e.caxis.value, PadButton::dpleft, PadButton::dpright, out);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick(*p, p->stick_y, e.caxis.value, PadButton::dpup, PadButton::dpdown, out);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vel
