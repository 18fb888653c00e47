#pragma once
// A screen element: everything visible or tappable on a screen is one. Kinds derive
// from Element and override the handlers they use.
#include <array>
#include <string>
#include "engine/fields.hpp"
#include "platform/input.hpp"

namespace vel {

class Game;

// What a key or a gamepad button asks of the screen beyond a press: a move of the focus, or
// the step of a list that a screen may take for itself (the campaign map's chain).
enum class Nav { up, down, left, right, next, previous, shoulder_left, shoulder_right };

class Element {
public:
    virtual ~Element() = default;
    virtual const char* kind() const = 0;

    // Draw depth: larger is further back. The background sits far back, covers in front.
    virtual int depth() const { return 0; }

    // Handlers. on_create runs the moment the element is made.
    virtual void on_create() {}
    virtual void on_update() {}
    virtual void on_timer(int /*n*/) {}
    virtual void on_draw() {}
    virtual void on_destroy() {}
    virtual void on_room_end() {}

    // Input on the element (hit by its rectangle) and anywhere on the screen.
    virtual void on_press() {}
    virtual void on_release() {}
    virtual void on_leave() {}
    virtual void on_press_anywhere() {}
    virtual void on_hold_anywhere() {}
    virtual void on_release_anywhere() {}
    virtual void on_secondary_release_anywhere() {}
    virtual void on_back_key() {}                 // release of Backspace (the phone's back button)
    virtual void on_key_press(Key) {}
    virtual void on_key_held(Key) {}              // every frame while the key is down
    // The answer of one of the game's dialogs (its handle, and whether it was yes; a message's
    // OK is a no): every live element hears it, and only the one that asked knows the handle.
    virtual void on_dialog_answer(int /*handle*/, bool /*yes*/) {}
    virtual bool tappable() const { return w > 0 && h > 0; }

    // The keyboard and the gamepad (engine/focus.cpp). One element at a time has the focus:
    // Space, Enter and the gamepad's A press it, the arrows, Tab and the d-pad move it.
    // Whether it can take the focus now.
    virtual bool focusable() const { return false; }
    // Above 0: a screen's first focus, the button a player most often wants; the highest
    // rank that can take the focus has it when it comes, and gets it back when another goes.
    virtual int focus_rank() const { return 0; }
    // An overlay or a way off: while one exists, nothing drawn behind it takes the focus,
    // nor the keys' moves.
    virtual bool focus_layer() const { return false; }
    // A key or the gamepad pressed the focused element; true if the key now holds it, and
    // then its release comes to on_focus_release. on_focus_cancel: the focus moved away, or
    // the gamepad went, while the key held it.
    virtual bool on_focus_press() { return false; }
    virtual void on_focus_release() {}
    virtual void on_focus_cancel() {}
    // Space, Enter or the gamepad's A pressed while nothing has the focus: what a tap anywhere
    // does there that no button stands for (a briefing hurries along). Only what is in front
    // of every overlay and way off hears it.
    virtual void on_unfocused_press() {}
    // A move the element takes for itself (true) rather than the focus.
    virtual bool on_nav(Nav) { return false; }
    // A key the element takes for its own (the developer keys): it moves no focus.
    virtual bool claims_key(Key) const { return false; }
    // Drawn right after on_draw while the element has the focus and the focus is shown.
    virtual void on_draw_focus() {}
    virtual bool hit(double px, double py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }

    // The kind's own fields, by the names the game gives them.
    virtual void fields(FieldVisitor&) {}
    void all_fields(FieldVisitor& v);   // x, y, w, h, depth and the kind's own

    // Removal: the destroy handler runs at once; the element gets no later handler.
    void destroy();
    bool dead() const { return dead_; }

    // Timers count frames down by one in the timer pass; at zero they fire once. A timer
    // set to N during frame F starts counting in frame F + 1 and fires in frame F + N.
    static constexpr int kTimers = 12;
    void set_timer(int n, int frames);
    int timer(int n) const { return timers_[n]; }

    double x = 0, y = 0, w = 0, h = 0;

    Game& g() const { return *game_; }

private:
    friend class Game;
    Game* game_ = nullptr;
    bool dead_ = false;
    bool hovered_ = false;
    long serial_ = 0;
    std::array<int, kTimers> timers_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<long, kTimers> timer_set_frame_ = {};
};

// Reading and writing a field of an element by its name, for elements that steer kinds not
// built yet, which they know only by name (core/kind_names.hpp); every built kind is reached
// by type instead. Both do nothing for a null element. An unknown field name stops a debug
// build with the kind's and the field's names; a release build reads `def` and writes nothing.
double get_field(Element* e, const char* name, double def = 0);
void set_field(Element* e, const char* name, double value);

} // namespace vel
