#pragma once
// The fades between screens: an exit cover fills the canvas with the scheme colour and
// then changes screen; an entry cover starts opaque and clears.
#include "core/fade.hpp"
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

// Every way off a screen is one of these: the exit covers, the end of a run, a new game. Once
// one exists the screen is being left, and no button takes a press: one press, one way off.
class ScreenExit : public Element {
public:
    int depth() const override { return kDepthExitCover; }
    // Nor does anything take the focus of the keyboard and the gamepad.
    bool focus_layer() const override { return true; }
};
bool leaving_screen(const Game& g);

class ExitCover : public ScreenExit {
public:
    ExitCover(RoomId to, double step) : fade({1, step, step, false}, 0, Fade::kIn, kLevelOnly), to_(to) {}
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    Fade fade;

private:
    RoomId to_;
};

struct extra_exitter : ExitCover {
    extra_exitter() : ExitCover(RoomId::Main_Room, 0.2) {}
    const char* kind() const override { return "extra_exitter"; }
};
struct exitter_to_extras : ExitCover {
    exitter_to_extras() : ExitCover(RoomId::Help_Room, 0.2) {}
    const char* kind() const override { return "exitter_to_extras"; }
};
struct exiter_to_shop : ExitCover {
    exiter_to_shop() : ExitCover(RoomId::Shop_Room, 0.2) {}
    const char* kind() const override { return "exiter_to_shop"; }
};

class EntryCover : public Element {
public:
    explicit EntryCover(double step) : fade({1, step, step, true}, 1, Fade::kOut, kWithSpeed) {}
    int depth() const override { return kDepthEntryCover; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { fade.fields(v); }
    Fade fade;
};

struct beginner : EntryCover {
    beginner() : EntryCover(0.2) {}
    const char* kind() const override { return "beginner"; }
};
struct smoother_beginner : EntryCover {
    smoother_beginner() : EntryCover(0.1) {}
    const char* kind() const override { return "smoother_beginner"; }
};
struct smoothest_beginner : EntryCover {
    smoothest_beginner() : EntryCover(0.05) {}
    const char* kind() const override { return "smoothest_beginner"; }
};

// Fills the whole canvas in the current colour at the current opacity.
void fill_canvas(Game& g);
// A cover's fill: the whole canvas in the current colour at the opacity of `level` (held to
// 0..1), then the opacity back to 1.
void cover_canvas(Game& g, double level);

} // namespace vel
