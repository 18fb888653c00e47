#pragma once
// The base kinds of the turn's texts and of every tappable element: the fade lifecycle,
// the press / leave / release protocol, the pressed look and the button face.
#include <cmath>
#include <string>
#include "core/fade.hpp"
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// True while the help overlay is on screen (fading in, shown or fading out); no button
// beneath it takes a press or a release then.
bool help_overlay_shown(const Game& g);
// True while one of the game's dialogs is on screen (core/dialog_overlay.hpp): nothing but
// its own buttons takes a press, a release or a key then.
bool dialog_shown(const Game& g);

// The frame of a button: a rectangle in `frame` at the fade level and the scheme colour inset
// by 5 at full opacity. `p` is the pressed offset.
void draw_button_frame(Game& g, double x, double y, double w, double h, double p, double alpha, Color frame);
// The focus frame of the keyboard and the gamepad: a white bracket in each corner of a button's
// rectangle, `inset` inside its edges (outside them when negative), at `alpha`. Buttons have
// it just inside their own frame, where no neighbour stands however close.
constexpr double kFocusInset = 10;
void draw_focus_frame(Game& g, double x, double y, double w, double h, double alpha, double inset);
// The face of a main button: a white frame and the caption centred in `usual_font`.
void draw_button_face(Game& g, double x, double y, double w, double h, double p, double alpha,
                      const std::string& caption);
// The same frame with a sprite frame centred in it instead of a caption (icon buttons).
void draw_icon_face(Game& g, double x, double y, double w, double h, double p, double alpha,
                    int sheet, int frame);

// The texts of a turn: fade in and out by 0.14 per frame, clamped (8 frames).
class parent_painter : public Element {
public:
    const char* kind() const override { return "parent_painter"; }
    void on_update() override { fade.frame(*this); }
    void fields(FieldVisitor& v) override { fade.fields(v); }

    Fade fade{{1, 0.14, 0.14, true}};
};

// Everything tappable. A kind states its fade steps, its protocol variant and its action.
class ButtonBase : public Element {
public:
    const char* kind() const override { return "button"; }
    int depth() const override { return kDepthButtons; }
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("active", active);
    }

    void on_update() override { fade.frame(*this); }
    void on_press() override;
    void on_leave() override { if (active == 1) active = 0; }
    void on_release() override;
    void on_release_anywhere() override { if (resets_on_release_anywhere() && active == 1) active = 0; }

    // Variants.
    virtual bool shown_for_press() const { return fade.shown(); }
    virtual bool shown_for_release() const { return fade.shown(); }
    virtual bool resets_on_release_anywhere() const { return false; }
    // Every button is dead under the help overlay; the overlay's own close is not a button.
    virtual bool help_guarded() const { return true; }
    // A button of the game's dialog: the one kind that takes presses while a dialog is up.
    virtual bool on_dialog() const { return false; }
    virtual void action() {}
    virtual double pressed_offset() const { return 10.0 * std::fmod(active, 2.0); }
    // While the screen is being left, while the help overlay covers a guarded button, or while
    // a dialog stands over a button that is not its own, it takes neither a press nor a
    // release (nor, for a key, the focus).
    bool blocked() const;

    // The keyboard and the gamepad: a button can take the focus while it is not on its way
    // out, used or locked; a key presses and releases it through the protocol above, as a
    // finger would, and one the finger already holds is not pressed again.
    bool focusable() const override { return fade.mode != Fade::kOut && active < 2; }
    bool on_focus_press() override;
    void on_focus_release() override;
    void on_focus_cancel() override { on_leave(); }
    void on_draw_focus() override;

    Fade fade{{1, 0.2, 0.2, false}};
    double active = 0;
};

// The main buttons of the play and results screens: the centred column, 0.2 unclamped
// fades, the button face with a caption.
class button_parent : public ButtonBase {
public:
    const char* kind() const override { return "button_parent"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        ButtonBase::fields(v);
        v.field("caption", caption);
    }
    // Where the button stands; by default the column, which it follows every frame.
    virtual double home_x() const;
    virtual double home_y() const;
    virtual int sprite_sheet() const { return assets::button_sprite; }

    std::string caption;
};

// The icon buttons of the results and extras screens: as wide as `lesser_button_sprite` and as
// tall as a main button, with a `chalice_medium` icon and no caption, 7 lower when held, in
// rows above the main button. Each kind states its row, column, icon and action; press,
// leave, release anywhere, the help-overlay guard, the fade and the face are shared.
class icon_button : public ButtonBase {
public:
    // `row_` 1 stands one row above the main button's place, 2 two rows; column 0's left
    // edge is the main button's left edge.
    icon_button(int row_, int column_) : row(row_ - 1), column(column_) {}
    const char* kind() const override { return "icon_button"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    bool resets_on_release_anywhere() const override { return true; }
    double pressed_offset() const override { return 7.0 * std::fmod(active, 2.0); }
    void fields(FieldVisitor& v) override {
        ButtonBase::fields(v);
        v.field("row", row, field_range::whole(0, 1));
        v.field("column", column, field_range::whole(0, 2));
    }
    virtual int icon_frame() const { return 0; }
    // Where an icon button of `row` (1 or 2) and `column` stands; it follows changes of the
    // column's offset as the main button does.
    static double icon_x(const Game& g, int column);
    static double icon_y(const Game& g, int row);
    void place();

    double row = 0, column = 0;   // row 0 is one row above the main button, 1 two rows
};

// The small buttons: the top row of the title screen and the corner icons. The end of a run
// and a new game lock every one of them (`active` 3), so that no late tap leaves the screen
// while it is being covered.
class parent_micro_button : public ButtonBase {
public:
    const char* kind() const override { return "parent_micro_button"; }
};

// The small buttons of the title screen's top row: full level 0.25, in by 0.1, out by 0.05.
// Each kind states its place in the whole row of four (`slot`): 0 the extras or help button,
// 1 the bar style, 2 the sound, 3 the shop. The sound button is made before the others; a
// row without it has three slots, and the shop then stands where the sound would.
class top_row_button_parent : public parent_micro_button {
public:
    static constexpr double kSoundSlot = 2;
    static constexpr double kRowLevel = 0.25;   // the level at which the row stands
    top_row_button_parent() { fade.steps = {kRowLevel, 0.1, 0.05, true}; }
    const char* kind() const override { return "top_row_button_parent"; }
    void on_create() override;
    void on_draw() override;
    void on_draw_focus() override;
    void fields(FieldVisitor& v) override {
        parent_micro_button::fields(v);
        v.field("animation_speed", fade.steps.out);   // the fade-out step
    }
    virtual int icon_frame() const { return 0; }
    // GO was pressed: the title screen gives way to the run and the row fades out. A kind that
    // leaves differently (the shop and help buttons, by 0.1 from above 0.7) says so here.
    virtual void on_title_left() { fade.fade_out(); }

    // Fade modes beyond in and out, for a button that calls the player to it (the help button
    // of a new player, the shop button while a scheme is affordable): the level falls to 0.25
    // and rises back to full, by 0.04 a frame, until the button is told to go.
    static constexpr double kPulseDown = 4, kPulseUp = 5;
    bool pulsing() const { return fade.mode == kPulseDown || fade.mode == kPulseUp; }
    // One frame of the pulse; nothing while the button is not pulsing.
    void pulse();
    // How a button that pulses takes a press: at any level from 0.25 up, and at any level
    // while pulsing, but not once it fades out.
    bool shown_while_calling() const;

    double slot = 0;    // the place in the row of four
    double slots = 4;   // 4 with the sound button, 3 without; set on creation
};

// The translucent corner icons: full level 0.25, in and out by 0.05; a press takes hold
// whenever the level is 0.25, whatever `active` was.
class corner_icon_parent : public parent_micro_button {
public:
    corner_icon_parent() { fade.steps = {0.25, 0.05, 0.05, true}; }
    const char* kind() const override { return "corner_icon_parent"; }
    void on_create() override;
    void on_press() override;
    void on_draw_focus() override;
    double which = 0;   // 0 the first corner place, 1 the second
};

} // namespace vel
