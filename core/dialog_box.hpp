#pragma once
// The game's questions and messages, drawn in the canvas on every platform: the screen dimmed,
// a panel in the scheme's colour framed in white, the text in white (one text, '#' for its
// line breaks), and under it one button (OK) or two (NO, YES). The buttons are the game's
// own buttons: they fade in, take a press only once fully shown, and lock as they act.
//
// While a dialog is up nothing beneath it takes a press or a key (core/dialog_overlay.hpp).
// The back key answers with the first button (OK, or NO). A dialog asked for while another is
// up waits behind it and comes up when that one has gone. Nothing waits for the player: the
// frames go on, and the answer is heard by every element (Game::answer_dialog) in the frame
// it was given. A dialog goes with its screen, unanswered.
#include <functional>
#include <string>
#include "core/buttons.hpp"
#include "core/dialog_overlay.hpp"
#include "core/fade.hpp"

namespace vel {

class dialog_box : public DialogOverlay {
public:
    dialog_box(std::string text_, bool question_, std::function<bool()> on_shown)
        : text(std::move(text_)), question(question_ ? 1 : 0), on_shown_(std::move(on_shown)) {}
    const char* kind() const override { return "dialog_box"; }
    void on_update() override;
    void on_draw() override;
    void on_back_key() override;
    void on_destroy() override;
    void fields(FieldVisitor& v) override {
        fade.fields(v);
        v.field("text", text);
        v.field("question", question, field_range::flag);
        v.field("handle", handle);
        v.field("waiting", waiting, field_range::flag);
    }

    // Comes on screen when no dialog is ahead of it and the screen is not being left: tells
    // the platform, makes its buttons. False while it waits, and when `on_shown` refused it
    // (it is then gone, never seen and never answered).
    bool come_up();
    // Answers with button `which` (0 the first, 1 YES): the buttons lock and everything fades
    // out; the answer is heard at once.
    void answer(int which);
    bool answered() const { return fade.mode == Fade::kOut; }

    // Where the panel, its text and its buttons stand on the canvas now.
    struct Layout {
        double x, y, w, h;          // the panel
        double text_y, text_scale;  // the text's centre line and its scale (1, or less where it would not fit)
        double wrap;                // where the text's lines wrap, in its own (unscaled) units
        double button_y, button_w, button_h;
        double button_x[2];
    };
    Layout layout() const;

    Fade fade{{1, 0.2, 0.2, true}};
    std::string text;
    double question = 0;   // 0 a message (OK), 1 a question (NO, YES)
    int handle = 0;
    double waiting = 1;    // 1 until it comes on screen

private:
    std::function<bool()> on_shown_;
    // The layout is measured again only when the canvas's width or the text changes.
    struct LaidFor { double w; std::string text; double question; };
    mutable bool laid_out_ = false;
    mutable LaidFor laid_for_;
    mutable Layout layout_{};
};

class dialog_button : public ButtonBase {
public:
    dialog_button(int which_, std::string caption_) : which(which_), caption(std::move(caption_)) {}
    const char* kind() const override { return "dialog_button"; }
    int depth() const override { return kDepthDialog - 1; }   // on the panel
    void on_update() override;
    void on_draw() override;
    bool on_dialog() const override { return true; }
    // The first button (OK, or NO) is the dialog's first focus: a key answers as the back key does.
    int focus_rank() const override { return which == 0 ? 1 : 0; }
    bool help_guarded() const override { return false; }
    bool resets_on_release_anywhere() const override { return true; }
    void action() override;
    void fields(FieldVisitor& v) override {
        ButtonBase::fields(v);
        v.field("answer", which, field_range::flag);
        v.field("caption", caption);
    }
    // Follows the dialog's layout.
    void place();

    double which = 0;   // 0 the first button (OK or NO), 1 the second (YES)
    std::string caption;
};

// The dialog on screen (the oldest one), or null.
dialog_box* dialog_on_screen(const Game& g);

// Shows `text` with one button, OK. Its handle; the OK is heard as a no.
int show_message(Game& g, const std::string& text);
// Asks `question` with NO and YES. Its handle. `on_shown`, when given, runs as the question
// comes on screen: if it returns false the question is dropped, unseen and unanswered.
int ask_question(Game& g, const std::string& question, std::function<bool()> on_shown = {});

} // namespace vel
