#include "campaign/mission_room_controller.hpp"

#include <algorithm>
#include <cmath>
#include "campaign/cheat_code.hpp"
#include "campaign/cutscene.hpp"
#include "campaign/map_texts.hpp"
#include "campaign/mission.hpp"
#include "campaign/left_boarder.hpp"
#include "campaign/mission_button.hpp"
#include "campaign/right_boarder.hpp"
#include "campaign/table/missions.hpp"
#include "campaign/ultimate_cutscene.hpp"
#include "campaign/zone_sign.hpp"
#include "core/covers.hpp"
#include "core/instant_restart_button.hpp"
#include "core/palette.hpp"
#include "core/scaling.hpp"
#include "core/text.hpp"

namespace vel {

namespace {
// The gem count's line at the top right, the line on which a refill's price arrives.
constexpr double kGemsY = 20;
// The keys move the chain as fast as a drag can.
constexpr double kMaxKeyScroll = 50;
}

double needed_score_for(int n) { return static_cast<double>((n - 1) / 11 * 10); }

void start_campaign_map(Game& g) {
    g.create<mission_room_controller>(0, 0);
    g.create<beginner>(0, 0);
}

void mission_room_controller::fields(FieldVisitor& v) {
    v.field("current_progress", current_progress);
    v.field("mouse_position", mouse_position);
    v.field("mouse_initial_position", mouse_initial_position);
    v.field("lives0", lives0);
    v.field("needed_score", needed_score);
    v.field("dragging", dragging);
    v.field("selection_target", selection_target);
    v.field("title_box_boarder", title_box_boarder);
    v.field("title_box_y", title_box_y);
    v.field("briefing_gap", briefing_gap);
    v.field("briefing_y", briefing_y);
    v.field("briefing_underline_y", briefing_underline_y);
    v.field("vertical_line_length", vertical_line_length);
}

void mission_room_controller::build() {
    Game& game = g();
    GameState& st = game.st;
    for (auto* box : game.all<mission>()) box->destroy();
    do_scaling(game);
    game.create<beginner>(0, 0);
    st.mission_length = 330;
    st.map_height = 100;
    st.max_mission = st.selected_mission;
    st.text_gap = 165;
    current_progress = 0;
    lives0 = st.current_lives;
    mouse_position = mouse_initial_position = 0;
    dragging = 0;
    selection_target = -1;
    // The selection in the middle, its predecessors to the left as far as the screen shows.
    const double mid = st.view_width / 2;
    for (int i = 0; mid + 300 - st.mission_length * i > 0; ++i) {
        const int n = clamp_mission(st.selected_mission) - i;
        if (n < 0) break;
        create_mission_box(game, n, mid - st.mission_length * i);
        st.min_mission = n;
    }
    if (!game.exists<mission_button>()) game.create<mission_button>(0, 0);
    if (!game.exists<instant_restart_button>()) game.create<instant_restart_button>(0, 0);
    if (!game.exists<cheat_code>() && developer_keys(game)) game.create<cheat_code>(0, 0);
    st.bar_type = bar_style_on(st.pallete, st.bar_type);
    // A story reached as the progress (the boss before it beaten) is told at once, under a
    // veil that thins.
    const int sel = clamp_mission(st.selected_mission);
    if (is_story_entry(clamp_mission(st.current_mission)) && is_story_entry(sel)) {
        if (sel < kMissionCount - 1) {
            auto* story = game.create<cutscene>(0, 0);
            story->fade.level = 1;
            story->animation_var2 = 2;
            story->animation_mode2 = 2;
        } else {
            game.create<ultimate_cutscene>(0, 0)->screen.level = 1;
        }
    }
    update_lock();
}

void mission_room_controller::update_lock() {
    GameState& st = g().st;
    needed_score = needed_score_for(clamp_mission(st.selected_mission));
    st.mission_allowance = st.best_score >= needed_score ? 1 : 0;
}

void mission_room_controller::on_room_end() { g().draw.release_textures_requested = true; }

bool mission_room_controller::chain_held() const {
    // A layer over the map (a story, the wait for lives, the ending) takes the press: the tap
    // that closes the wait for lives does not also drag the chain beneath it. Once the map is
    // being left (PLAY, the corner icon, the back key) the chain stays where the press saw it:
    // the entry whose briefing was on screen is the one played, and no selection clicks
    // under the cover.
    return g().exists<campaign_overlay>() || leaving_screen(g());
}

void mission_room_controller::on_press_anywhere() {
    const double py = g().pointer_y();
    if (chain_held() || py <= kDragTop || py >= kDragBottom) return;
    dragging = 1;
    selection_target = -1;   // the finger takes the chain from the keys
    current_progress = 0;
    mouse_position = mouse_initial_position = g().pointer_x();
}

void mission_room_controller::on_hold_anywhere() {
    // Only a drag that began in the band moves the chain, and only while it stays there: a
    // press on the button that slides up into the band is no drag.
    const double py = g().pointer_y();
    if (dragging != 1 || chain_held() || py <= kDragTop || py >= kDragBottom) return;
    mouse_position = g().pointer_x();
    if (mouse_position != mouse_initial_position) {
        current_progress += mouse_position - mouse_initial_position;
        mouse_initial_position = mouse_position;
    }
}

bool mission_room_controller::on_nav(Nav n) {
    const bool back = n == Nav::left || n == Nav::shoulder_left;
    if (!back && n != Nav::right && n != Nav::shoulder_right) return false;
    // One box on from where the chain is going, never before the first entry nor past the
    // progress.
    const GameState& st = g().st;
    const double from = selection_target >= 0 ? selection_target : st.selected_mission;
    const double to = from + (back ? -1 : 1);
    if (to >= 0 && to <= st.current_mission) selection_target = to;
    return true;
}

void mission_room_controller::on_update() {
    if (selection_target < 0) return;
    // As a drag would, by at most a drag's 50 a frame, until the target's box stands in the
    // middle. The boxes stand one box length apart, so any of them tells where it is.
    Game& game = g();
    const GameState& st = game.st;
    const mission* box = game.find<mission>();
    if (!box || chain_held()) {
        selection_target = -1;
        return;
    }
    const double target_x = box->x + (selection_target - box->mission_number) * st.mission_length;
    const double left = st.view_width / 2 - target_x;
    if (std::abs(left) < 1e-6 || (left > 0 && game.exists<left_boarder>()) || (left < 0 && game.exists<right_boarder>())) {
        selection_target = -1;   // there, or the chain can go no further that way
        return;
    }
    current_progress += std::clamp(left, -kMaxKeyScroll, kMaxKeyScroll);
}

void mission_room_controller::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double W = game.st.view_width;
    d.set_alpha(1);
    do_colors(game);
    fill_canvas(game);
    // The band behind the chain, darker, between two white lines, so that the boxes and links
    // in the scheme's colour stand out on it. A scheme too dark to darken (the black one, the
    // graphite one) has its band lightened instead.
    Color scheme{0, 0, 0};
    scheme_color(game.st.pallete, scheme);
    const double luma = 0.299 * scheme.r + 0.587 * scheme.g + 0.114 * scheme.b;
    if (luma < 50) {
        d.set_color({255, 255, 255});
        d.set_alpha(0.14);
    } else {
        d.set_color({0, 0, 0});
        d.set_alpha(0.25);
    }
    d.rect(0, kBandTop, W, kBandBottom);
    d.set_alpha(1);
    d.set_color({255, 255, 255});
    d.rect(0, kBandTop - 3, W, kBandTop);
    d.rect(0, kBandBottom, W, kBandBottom + 3);
    draw_title();
    if (game.st.mission_allowance == 1) draw_task();
    else draw_lock();
    if (lives0 == 0) draw_gems();
    d.set_alpha(1);
}

void mission_room_controller::draw_title() {
    Game& game = g();
    Draw& d = game.draw;
    const GameState& st = game.st;
    const std::string title = map_title(st, clamp_mission(st.selected_mission));
    d.set_font(Font::mission_font);
    const double tw = d.text_width(title), th = d.text_height(title);
    const double pad = 14, b = title_box_boarder;
    const double cx = st.view_width / 2, cy = kBandTop + title_box_y;
    const double x1 = cx - tw / 2 - pad - b, x2 = cx + tw / 2 + pad + b;
    const double y1 = cy - th / 2 - pad / 2 - b, y2 = cy + th / 2 + pad / 2 + b;
    d.set_color({255, 255, 255});
    d.rect(x1, y1, x2, y2);
    do_colors(game);
    d.rect(x1 + b, y1 + b, x2 - b, y2 - b);
    white_centred(game, Font::mission_font, 1);
    d.text(cx, cy, title);
}

void mission_room_controller::draw_task() {
    Game& game = g();
    Draw& d = game.draw;
    const GameState& st = game.st;
    const int sel = clamp_mission(st.selected_mission);
    const double cx = st.view_width / 2;
    white_centred(game, Font::mission_font, 1);
    d.text(cx, briefing_y, map_task(st.mission_type[sel], st.mission_target[sel]));
    // A white line under the task, and one down from its middle between the two stats.
    const double half = briefing_gap + 130;
    d.rect(cx - half, briefing_underline_y, cx + half, briefing_underline_y + 4);
    d.rect(cx - 2, briefing_underline_y, cx + 2, briefing_underline_y + vertical_line_length);
    const double icon_y = briefing_underline_y + 70, number_y = briefing_underline_y + 150;
    d.sprite(assets::mission_sprites, 5, cx - briefing_gap, icon_y);
    d.sprite(assets::mission_sprites, 6, cx + briefing_gap, icon_y);
    const MapStats stats = map_stats(st, sel);
    white_centred(game, Font::usual_font, 1);
    d.text(cx - briefing_gap, number_y, stats.target);
    d.text(cx + briefing_gap, number_y, stats.power);
}

void mission_room_controller::draw_lock() {
    Game& game = g();
    Draw& d = game.draw;
    const double W = game.st.view_width, cx = W / 2;
    // The lower part of the screen is closed.
    d.set_alpha(1);
    do_colors(game);
    d.rect(0, kBandBottom + 3, W, 1280);
    // The sign over the closed part, and what opens it.
    draw_zone_sign(game, cx, 560, needed_score, 1);
    white_centred(game, Font::title_font, 1);
    d.text_ext(cx, 800, "SCORE " + whole(needed_score) + "#IN CLASSIC MODE#TO CONTINUE", 80, 700);
    d.sprite(assets::currency_sprite, 0, cx, 1120);
}

void mission_room_controller::draw_gems() {
    Game& game = g();
    Draw& d = game.draw;
    const double W = game.st.view_width;
    const std::string gems = whole(game.st.hard_currency);
    d.set_font(Font::small_font);
    const double tw = d.text_width(gems);
    // The gem icon before the count; a refill's price slides in just left of the icon.
    d.sprite(assets::chalice_sprite, 5, W - tw - 46, kGemsY - sheet_h(assets::chalice_sprite) / 2);
    d.set_color({255, 255, 255});
    d.set_alpha(1);
    d.set_halign(HAlign::right);
    d.set_valign(VAlign::middle);
    d.text(W - 6, kGemsY, gems);
}

} // namespace vel
