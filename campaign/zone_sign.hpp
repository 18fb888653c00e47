#pragma once
// The sign over a locked part of the campaign: "ZONE " and the classic score that opens it,
// in `usual_font` between two white lines, with the target icon at each end.
namespace vel {

class Game;

struct ZoneSignLayout {
    double text_w;           // the width of the text
    double left, right;      // the lines' ends; the icons stand just outside them
    double top, bottom;      // the upper edge of the upper line, the lower edge of the lower
    double icon_left_x, icon_right_x;
};

// Where the parts of the sign centred on (cx, cy) stand.
ZoneSignLayout zone_sign_layout(Game& g, double cx, double cy, double needed_score);
// Draws it at opacity `alpha`.
void draw_zone_sign(Game& g, double cx, double cy, double needed_score, double alpha);

} // namespace vel
