#pragma once
// The shop's colour-scheme tiles, one kind per scheme. The twelve kinds differ only in the
// scheme they show, their place in the grid and their price, so they are written here with
// their base: a tap switches an owned scheme on or off, or buys a locked one.
#include <cmath>
#include "core/buttons.hpp"

namespace vel {

// The price of scheme `id` in gems: 0 for the four free schemes (and for ids that name none).
double scheme_price(int id);

// A tile 156 wide and as tall as `lesser_button_sprite2`, in a grid of three columns and four
// rows. It has no fade: it is drawn at full strength from its first frame and takes a press
// at once; a release anywhere lets go of it.
class color_scheme_parent : public ButtonBase {
public:
    color_scheme_parent(int id, int column, int row)
        : color_place(id), place_x(column), place_y(row), cost(scheme_price(id)) {
        fade = Fade({1, 0.2, 0.2, false}, 1, Fade::kRest);
    }
    const char* kind() const override { return "color_scheme_parent"; }
    void on_create() override;
    void on_draw() override;
    bool shown_for_press() const override { return true; }
    bool shown_for_release() const override { return true; }
    bool resets_on_release_anywhere() const override { return true; }
    double pressed_offset() const override { return 7.0 * std::fmod(active, 2.0); }
    void action() override;
    // The tile's border is 3 wide: the focus brackets stand just inside it, clear of the price's
    // question mark.
    void on_draw_focus() override { draw_focus_frame(g(), x, y + pressed_offset(), w, h, 1, 6); }
    void fields(FieldVisitor& v) override {
        v.field("active", active);
        v.field("color_place", color_place, field_range::whole(1, kSchemeSlots - 1));
        v.field("place_x", place_x);
        v.field("place_y", place_y);
        v.field("cost", cost, field_range::count);
    }
    // Where the tile of a column and row stands.
    static double tile_x(const Game& g, double column);
    static double tile_y(const Game& g, double row);

    double color_place, place_x, place_y, cost;
};

// The free schemes fill the left column; the paid ones the middle and right columns, their
// prices rising down each column and from the middle column to the right one.
struct color_button1 : color_scheme_parent {
    color_button1() : color_scheme_parent(1, 0, 0) {}
    const char* kind() const override { return "color_button1"; }
};
struct color_button5 : color_scheme_parent {
    color_button5() : color_scheme_parent(5, 0, 1) {}
    const char* kind() const override { return "color_button5"; }
};
struct color_button2 : color_scheme_parent {
    color_button2() : color_scheme_parent(2, 0, 2) {}
    const char* kind() const override { return "color_button2"; }
};
struct color_button4 : color_scheme_parent {
    color_button4() : color_scheme_parent(4, 0, 3) {}
    const char* kind() const override { return "color_button4"; }
};
struct color_button3 : color_scheme_parent {
    color_button3() : color_scheme_parent(3, 1, 0) {}
    const char* kind() const override { return "color_button3"; }
};
struct color_button7 : color_scheme_parent {
    color_button7() : color_scheme_parent(7, 1, 1) {}
    const char* kind() const override { return "color_button7"; }
};
struct color_button21 : color_scheme_parent {
    color_button21() : color_scheme_parent(8, 1, 2) {}
    const char* kind() const override { return "color_button21"; }
};
struct color_button23 : color_scheme_parent {
    color_button23() : color_scheme_parent(10, 1, 3) {}
    const char* kind() const override { return "color_button23"; }
};
struct color_button22 : color_scheme_parent {
    color_button22() : color_scheme_parent(9, 2, 0) {}
    const char* kind() const override { return "color_button22"; }
};
struct color_button24 : color_scheme_parent {
    color_button24() : color_scheme_parent(11, 2, 1) {}
    const char* kind() const override { return "color_button24"; }
};
struct color_button25 : color_scheme_parent {
    color_button25() : color_scheme_parent(12, 2, 2) {}
    const char* kind() const override { return "color_button25"; }
};
struct color_button27 : color_scheme_parent {
    color_button27() : color_scheme_parent(13, 2, 3) {}
    const char* kind() const override { return "color_button27"; }
};

} // namespace vel
