#pragma once
// Shared layout values and draw depths.
#include "assets/assets.hpp"
#include "engine/game.hpp"

namespace vel {

// Draw depths: larger is further back.
constexpr int kDepthBackground = 1000;
constexpr int kDepthBar = 10;
constexpr int kDepthDefault = 0;
constexpr int kDepthButtons = -10;
constexpr int kDepthOverlay = -500;
constexpr int kDepthParticles = -900;   // gem bursts, in front of every element
constexpr int kDepthDialog = -950;      // the game's dialog, in front of all its screen but the covers
constexpr int kDepthEntryCover = -1000;
constexpr int kDepthExitCover = -1100;  // an exit cover hides even a cover still clearing

// The text line of a turn: the title, the briefing and the target number are centred on it,
// the judgement text 30 higher.
constexpr double kTextLineY = 569;
constexpr double kJudgementLineY = 539;

inline double sheet_w(int sheet) { return assets::sheet_info(sheet).width; }
inline double sheet_h(int sheet) { return assets::sheet_info(sheet).height; }

// The centred button column.
inline double column_x(const Game& g, double w) { return (g.st.view_width - w) * 0.5; }
inline double column_y(const Game& g, double h) { return 1230 - h * 0.5 - 27 - 40 - g.st.button_increment; }
inline double column_y_without_increment(double h) { return 1230 - h * 0.5 - 27 - 40; }

// The top row of small buttons at y = 10, with gaps of 20. `slot` counts from the left;
// with the sound button there are four slots, without it three.
inline double top_row_x(const Game& g, int slot, int slots) {
    const double ws = sheet_w(assets::small_button_sprite);
    const double x0 = (g.st.view_width - slots * ws - (slots - 1) * 20.0) * 0.5;
    return x0 + slot * (ws + 20);
}
constexpr double kTopRowY = 10;

// Corner icons: the first at (10, 10), the second beside it.
inline double corner_x(int which) { return which == 0 ? 10 : 20 + sheet_w(assets::hud_buttons); }
constexpr double kCornerY = 10;

} // namespace vel
