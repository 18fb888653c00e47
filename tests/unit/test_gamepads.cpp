// The window's gamepads, played with SDL's virtual joysticks: plugged in and pulled out while
// the game runs, the buttons and the left stick as the game's one gamepad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "backends/sdl/gamepads.hpp"

namespace vel {
namespace {

// A gamepad plugged in for the length of a test: every button and axis of SDL's standard one.
struct VirtualPad {
    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = "VELMORA test gamepad";
        index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }
    void unplug() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

struct GamepadsTest : ::testing::Test {
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // Under node SDL's gamepads are the browser's, which node has not; the page's test
        // plays a gamepad in the browser.
        GTEST_SKIP() << "no browser gamepads under node";
#endif
        if (!pads.open()) GTEST_SKIP() << "no game controller support here: " << SDL_GetError();
        pump();   // nothing from before
    }
    // The system's events since the last look, as the window hands them to the game.
    std::vector<std::string> pump() {
        std::vector<InputEvent> out;
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handle(e, out);
        std::vector<std::string> said;
        for (const InputEvent& ev : out) {
            if (ev.type == InputEvent::Type::PadDown) said.push_back(std::string("down ") + pad_button_name(ev.pad));
            else if (ev.type == InputEvent::Type::PadUp) said.push_back(std::string("up ") + pad_button_name(ev.pad));
            else if (ev.type == InputEvent::Type::PadRemoved) said.push_back("removed");
        }
        return said;
    }
    using Said = std::vector<std::string>;
    Gamepads pads;
};

TEST_F(GamepadsTest, APadPluggedInPlaysAndOnePulledOutLetsItsButtonsGoWithoutARelease) {
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_GE(pad->index, 0) << SDL_GetError();
    EXPECT_EQ(pump(), Said{});
    EXPECT_EQ(pads.plugged(), 1u);
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pump(), Said{"down a"});
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    pad->button(SDL_CONTROLLER_BUTTON_B, true);
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(pump(), (Said{"up a", "down b", "down dpleft"}));
    pad->unplug();
    EXPECT_EQ(pump(), Said{"removed"});
    EXPECT_EQ(pads.plugged(), 0u);
    // Plugged in again, it starts from nothing held; pulled out idle, it says nothing.
    pad = std::make_unique<VirtualPad>();
    pump();
    pad->button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(pump(), Said{"down b"});
    pad->button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(pump(), Said{"up b"});
    pad->unplug();
    EXPECT_EQ(pump(), Said{});
}

TEST_F(GamepadsTest, TheLeftStickIsTheDpadWithAMarginBetweenOnAndOff) {
    VirtualPad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    pump();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -Gamepads::kStickOn - 100);
    EXPECT_EQ(pump(), Said{"down dpleft"});
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -(Gamepads::kStickOn + Gamepads::kStickOff) / 2);
    EXPECT_EQ(pump(), Said{}) << "between the two it stays on";
    // The d-pad's own left while the stick holds it: one press, let go by the last of the two.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(pump(), Said{});
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(pump(), Said{});
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(pump(), Said{"up dpleft"});
    // Straight across from one side to the other, and down.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(pump(), (Said{"down dpright", "down dpdown"}));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(pump(), (Said{"up dpright", "down dpleft"}));
}

TEST_F(GamepadsTest, TwoPadsAreOneGamepadToTheGame) {
    VirtualPad one, two;
    ASSERT_GE(two.index, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(pads.plugged(), 2u);
    one.button(SDL_CONTROLLER_BUTTON_A, true);
    two.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pump(), Said{"down a"});
    one.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(pump(), Said{});
    two.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(pump(), Said{"up a"});
}

} // namespace
} // namespace vel
