#pragma once
// The icon buttons of the results and extras screens: narrow buttons with a `chalice_medium`
// icon and no caption, in rows above the main button. Each kind states its row, column, icon
// and action; press, leave, release anywhere, the help-overlay guard, the fade and the face
// are shared.
#include "core/buttons.hpp"

namespace vel {

class icon_button : public icon_button_parent {
public:
    // `row_` 1 stands one row above the main button's place, 2 two rows; column 0's left
    // edge is the main button's left edge.
    icon_button(int row_, int column_) {
        row = row_ - 1;
        column = column_;
    }
    const char* kind() const override { return "icon_button"; }
    void on_create() override;
    void on_update() override;
    // Where an icon button of `row` (1 or 2) and `column` stands.
    static double icon_x(const Game& g, int column);
    static double icon_y(const Game& g, int row);
    void place();
};

} // namespace vel
