#pragma once
// The fades between screens: an exit cover fills the canvas with the scheme colour and
// then changes screen; an entry cover starts opaque and clears.
#include "core/layout.hpp"
#include "engine/element.hpp"

namespace vel {

class ExitCover : public Element {
public:
    ExitCover(RoomId to, double step) : to_(to), step_(step) {}
    int depth() const override { return kDepthExitCover; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override { v.field("animation_var", animation_var); }
    double animation_var = 0;

private:
    RoomId to_;
    double step_;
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

// The way to the campaign map: fades the boss music with it, and after a beaten boss
// floods the screen with the next scheme's colour before the map opens.
class exiter_to_campaign : public Element {
public:
    const char* kind() const override { return "exiter_to_campaign"; }
    int depth() const override { return kDepthExitCover; }
    void on_create() override;
    void on_update() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("animation_var", animation_var);
        v.field("change_color", change_color);
        v.field("new_color", new_color);
    }
    double animation_var = 0;
    double change_color = 0;
    double new_color = 0;
};

class EntryCover : public Element {
public:
    explicit EntryCover(double step) : animation_speed(step) {}
    int depth() const override { return kDepthEntryCover; }
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override {
        v.field("animation_var", animation_var);
        v.field("animation_mode", animation_mode);
        v.field("animation_speed", animation_speed);
    }
    double animation_var = 1;
    double animation_mode = 2;
    double animation_speed;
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

} // namespace vel
