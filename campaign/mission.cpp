#include "campaign/mission.hpp"

#include <algorithm>
#include "campaign/left_boarder.hpp"
#include "campaign/mission_room_controller.hpp"
#include "campaign/right_boarder.hpp"
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"

namespace vel {

namespace {
constexpr double kLinkThick = 5;
constexpr double kFrame = 5;
// Most a drag moves the chain in one frame; the rest of a faster one is dropped.
constexpr double kMaxScroll = 50;
// Beyond this distance off the screen a box goes.
constexpr double kFarOff = 430;
double row_y(int n) { return n % 2 == 1 ? mission::kUpperY : mission::kLowerY; }
}

mission* create_mission_box(Game& g, int n, double x) {
    // Created in its row, so that it never shows a frame in the other one.
    auto* box = g.create<mission>(x, row_y(n));
    box->mission_number = n;
    return box;
}

void mission::on_update() {
    select_if_in_middle();
    set_boarders();
    scroll_chain();
    if (dead()) return;
    grow_chain();
    const int n = clamp_mission(mission_number);
    if (n % 2 == 1) type = 1;
    y = type == 1 ? kUpperY : kLowerY;
    // Far off the screen the box goes, and the chain's range with it.
    GameState& st = g().st;
    if (x > st.view_width + kFarOff || x < -kFarOff) {
        if (mission_number == st.min_mission) st.min_mission += 1;
        if (mission_number == st.max_mission) st.max_mission -= 1;
        destroy();
    }
}

void mission::select_if_in_middle() {
    Game& game = g();
    GameState& st = game.st;
    const double mid = st.view_width / 2;
    if (x > mid - st.text_gap && x < mid + st.text_gap && st.selected_mission != mission_number) {
        if (!game.exists<beginner>()) game.play("button_click");
        st.selected_mission = mission_number;
        if (auto* map = game.find<mission_room_controller>()) map->update_lock();
    }
}

void mission::set_boarders() {
    Game& game = g();
    const double mid = game.st.view_width / 2;
    if (x < mid && mission_number == game.st.current_mission && !game.exists<right_boarder>())
        game.create<right_boarder>(0, 0);
    if (x > mid && mission_number == 0 && !game.exists<left_boarder>()) game.create<left_boarder>(0, 0);
}

void mission::scroll_chain() {
    Game& game = g();
    auto* map = game.find<mission_room_controller>();
    if (!map || map->current_progress == 0) return;
    const double drag = map->current_progress;
    double step = 0;
    if (drag > 0 && !game.exists<left_boarder>()) {
        step = std::min(kMaxScroll, drag);
        for (auto* b : game.all<right_boarder>()) b->destroy();
    } else if (drag < 0 && !game.exists<right_boarder>()) {
        step = std::max(-kMaxScroll, drag);
        for (auto* b : game.all<left_boarder>()) b->destroy();
    }
    if (step != 0)
        for (auto* box : game.all<mission>()) box->x += step;
    map->current_progress = 0;
}

void mission::grow_chain() {
    Game& game = g();
    GameState& st = game.st;
    if (mission_number == st.min_mission && x > 0 && mission_number > 0) {
        st.min_mission -= 1;
        create_mission_box(game, clamp_mission(st.min_mission), x - st.mission_length);
    }
    if (mission_number == st.max_mission && x < st.view_width && mission_number < st.current_mission) {
        st.max_mission += 1;
        create_mission_box(game, clamp_mission(st.max_mission), x + st.mission_length);
    }
}

void mission::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const GameState& st = game.st;
    const double half = kSize / 2, t = kLinkThick / 2;
    const double between = (kUpperY + kLowerY) / 2;
    const double reach = st.mission_length / 2;
    d.set_alpha(1);
    do_colors(game);
    // Half of each link is this box's: along its row to halfway, then up or down to halfway
    // between the rows, where the neighbour's half meets it.
    auto link = [&](double dir) {
        const double end = x + dir * reach;
        d.rect(std::min(x + dir * half, end) - t, y - t, std::max(x + dir * half, end) + t, y + t);
        d.rect(end - t, std::min(y, between) - t, end + t, std::max(y, between) + t);
    };
    if (mission_number > 0) link(-1);
    if (mission_number < st.current_mission) link(1);
    if (st.selected_mission == mission_number) {
        d.set_color({255, 255, 255});
        d.rect(x - half, y - half, x + half, y + half);
        do_colors(game);
        d.rect(x - half + kFrame, y - half + kFrame, x + half - kFrame, y + half - kFrame);
    } else {
        d.rect(x - half, y - half, x + half, y + half);
    }
    white_centred(game, Font::small_font, 1);
    d.text(x, y + 3, st.mission_index[clamp_mission(mission_number)]);
}

} // namespace vel
