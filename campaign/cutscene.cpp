#include "campaign/cutscene.hpp"

#include <algorithm>
#include "campaign/mission.hpp"
#include "campaign/mission_room_controller.hpp"
#include "campaign/missionboss_shower.hpp"
#include "campaign/table/missions.hpp"
#include "core/covers.hpp"
#include "core/palette.hpp"
#include "core/text.hpp"

namespace vel {

namespace {
// The boss intro: plain colour, the name, plain colour again, then the play screen.
constexpr int kBeforeName = 90, kNameShown = 70, kAfterName = 70;
constexpr double kVeilStep = 0.02;
}

const char* boss_name_of(int n) {
    switch (n) {
    case 10: return "Lenalpha";
    case 21: return "Steelo";
    case 32: return "Kornator";
    case 43: return "Brestagnator";
    case 54: return "Androidy";
    case 65: return "Cyberdark";
    case 76: return "Goromega";
    default: return "Noone";
    }
}

void cutscene::fields(FieldVisitor& v) {
    fade.fields(v);
    v.field("animation_speed", fade.steps.in);
    v.field("animation_var2", animation_var2);
    v.field("animation_mode2", animation_mode2);
    v.field("animation_text_var", animation_text_var);
    v.field("briefing", briefing);
    v.field("boss_name", boss_name);
    v.field("boss_show", boss_show);
    v.field("mission_number", mission_number, field_range::whole(0, kMissionCount - 1));
}

void cutscene::on_create() {
    Game& game = g();
    const int sel = clamp_mission(game.st.selected_mission);
    mission_number = sel;
    entry_is_boss = game.st.mission_boss[sel] == 1 ? 1 : 0;
    briefing = game.st.mission_name[sel];
    boss_name = boss_name_of(sel);
    for (auto* label : game.all<missionboss_shower>()) label->destroy();
}

void cutscene::on_update() {
    if (animation_mode2 == 2 && animation_var2 > 0) animation_var2 = std::max(0.0, animation_var2 - kVeilStep);
    if (fade.mode == Fade::kIn) {
        if (fade.rise()) {
            fade.mode = Fade::kRest;
            if (boss_intro()) set_timer(1, kBeforeName);
        }
    } else if (fade.mode == Fade::kOut) {
        const bool gone = fade.fall();
        animation_text_var = fade.level;
        if (gone) {
            fade.mode = Fade::kRest;
            destroy();
            return;
        }
    }
    if (boss_intro()) change_music();
}

void cutscene::change_music() {
    Game& game = g();
    Audio& audio = game.audio();
    if (game.st.sound_playing != 2 || !audio.playing("soundtrack")) return;
    // The main music fades with the screen coming in; the boss's takes over once it is full.
    audio.volume("soundtrack", std::max(0.0, 1 - fade.level), 0);
    if (fade.shown()) {
        audio.stop("soundtrack");
        if (!audio.playing("boss_soundtrack")) {
            game.play("boss_soundtrack", 7, true);
            audio.volume("boss_soundtrack", 1, 0);
        }
    }
}

void cutscene::on_timer(int n) {
    if (n == 1) {
        boss_show = 1;
        set_timer(2, kNameShown);
    } else if (n == 2) {
        boss_show = 0;
        set_timer(3, kAfterName);
    } else if (n == 3) {
        // Straight to the play screen, in mission mode: the launch spends the life.
        g().goto_room(RoomId::Main_Room);
    }
}

void cutscene::pass_story() {
    GameState& st = g().st;
    if (st.selected_mission + 1 < kMissionCount) {
        if (st.current_mission == st.selected_mission) st.current_mission += 1;
        st.selected_mission += 1;
    }
}

void cutscene::on_press_anywhere() {
    Game& game = g();
    if (boss_intro() || !game.exists<mission_room_controller>()) return;
    // Taken while the veil still hides the text: the text is there beneath it.
    if (fade.mode != Fade::kRest || !fade.shown() || !level_is(animation_text_var, 1)) return;
    fade.mode = Fade::kOut;
    game.play("button_click");
    pass_story();
    // The progress is saved with the next accomplished mission.
    game.find<mission_room_controller>()->build();
}

void cutscene::on_back_key() {
    Game& game = g();
    if (boss_intro() || !game.exists<mission_room_controller>()) return;
    if (fade.mode != Fade::kRest || !fade.shown()) return;
    fade.mode = kLeaving;
    // The back key passes the story as a tap does (a story left standing as the progress
    // would keep the next win from counting), and the map starts again.
    pass_story();
    game.play("button_click");
    // The old chain goes at once: the box in the middle would take the selection back before
    // the new map is built.
    for (auto* box : game.all<mission>()) box->destroy();
    game.goto_room(RoomId::Mission_Room);
}

void cutscene::draw_boss(double alpha) {
    const int sel = clamp_mission(mission_number);
    if (sel <= 3) return;   // the first story comes before any boss
    // The boss beaten just before this story, in its second pose, leaning back.
    const int frame = (sel / 11) * 2 - 1;
    // At 0.6 of its size it stands whole in the corner, turned on its back.
    g().draw.sprite(assets::boss_sprite, frame, g().st.view_width - 90, 1170, 0.6, 0.6, 45, alpha);
}

void cutscene::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double W = game.st.view_width;
    const double level = std::clamp(fade.level, 0.0, 1.0);
    do_colors(game);
    cover_canvas(game, level);
    white_centred(game, Font::usual_font, level);
    if (!boss_intro()) {
        const double alpha = std::min(level, std::clamp(animation_text_var, 0.0, 1.0));
        d.set_alpha(alpha);
        // A phone's canvas can be narrower than a story's widest line.
        text_ext_within(game, W / 2, 540, briefing, 90, 700, W - 2 * kStoryMargin);
        draw_boss(alpha);
    } else if (boss_show == 1) {
        d.text(W / 2, (1280 - d.text_height("T")) / 2, boss_name);
    }
    // The veil: above 1 it covers fully.
    if (animation_var2 > 0) {
        do_colors(game);
        cover_canvas(game, animation_var2);
    }
}

} // namespace vel
