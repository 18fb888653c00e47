#include "core/instant_restart_button.hpp"

#include "core/campaign_parents.hpp"
#include "core/covers.hpp"
#include "core/exiter_to_campaign.hpp"
#include "core/kind_names.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
// Screens that one back key leaves; the play screen wants a second one.
bool one_key_screen(const Game& g) {
    return g.exists<OneKeyScreen>();
}
// The help overlay, a layer of the campaign map (a story, a boss's intro, the ending, the
// wait for lives) or the game's dialog: each takes its own taps and back key, and the icon
// beneath takes neither. Taken twice, the back key on a story would both pass the story and
// leave the map.
bool overlay_on_screen(const Game& g) {
    return help_overlay_shown(g) || g.exists<campaign_overlay>() || dialog_shown(g);
}
} // namespace

void instant_restart_button::on_create() {
    // Beside the sound icon when there is one.
    which = g().count_kind(kinds::sound_options) > 0 ? 1 : 0;
    corner_icon_parent::on_create();
}

void instant_restart_button::on_press() {
    // A press takes hold at full level whatever the state was, except once the icon is
    // locked: the end-of-run cover and a new game lock every small button, and the icon
    // locks itself when it leaves. Taking hold then would let a tap during the end of a won
    // mission skip the results screen, and its progress with it, or start a second exit.
    // Beneath an overlay it takes no hold either, which a later release could act on.
    if (active != 3 && !overlay_on_screen(g())) corner_icon_parent::on_press();
}

void instant_restart_button::leave() {
    Game& game = g();
    if (overlay_on_screen(game) || !fade.shown()) return;
    // Held as another way off began (the extras' back key goes out by the exit button), the
    // icon springs back: its release would start a second exit. It still clicks, as every
    // release on it does.
    if (active == 1 && leaving_screen(game)) active = 0;
    if (active == 1) {
        active = 3;
        // Leaving ends the wait for a second key: a lapse falling due in the same frame would
        // otherwise click over the fade and put `really` back to 0 while the icon leaves.
        set_timer(0, -1);
        GameState& st = game.st;
        if (game.exists<mission_room_parent>()) {
            st.mission_toggled = 0;
            game.save().write("score_section", "mission_toggled", 0);
            game.create<extra_exitter>(0, 0);
        } else if (st.mission_toggled == 1) {
            game.create<exiter_to_campaign>(0, 0);
        } else {
            game.create<extra_exitter>(0, 0);
        }
        // Leaving a boss fight: the normal soundtrack takes over from the boss music.
        Audio& audio = game.audio();
        if (st.sound_playing == 2 && audio.playing("boss_soundtrack")) {
            audio.stop("boss_soundtrack");
            audio.stop("soundtrack");
            game.play("soundtrack", 7, true);
            audio.volume("soundtrack", 1, 50);
        }
    }
    game.play("button_click");
}

void instant_restart_button::on_release() { leave(); }

void instant_restart_button::on_back_key() {
    Game& game = g();
    // An overlay blocks the key as it blocks the tap: counted up to 2 under the ending, the key
    // would hide the icon for good and leave nothing that could ever leave the map.
    if (overlay_on_screen(game) || leaving_screen(game) || !fade.shown()) return;
    // The screen's own button takes the key (BACK leaves silently, where the icon clicks).
    if (game.exists<BackKeyOwner>()) return;
    // Locked: the icon locks itself when it leaves, and the end of a run locks it.
    if (active == 3) return;
    if (really < 2) really += 1;
    if (one_key_screen(game)) really += 1;
    if (really == 1) {
        set_timer(0, 100);
        game.play("button_click");
    } else if (really == 2) {
        hidden = 1;
        active = 1;
        leave();
    }
}

void instant_restart_button::on_timer(int n) {
    if (n != 0) return;
    // The arming has lapsed.
    really = 0;
    g().play("button_click");
}

void instant_restart_button::on_draw() {
    if (hidden == 1 || help_overlay_shown(g())) return;
    // The dark frames are 5 further on; any style but 1 is drawn as style 0, as the bar is.
    const int frame = (really == 1 ? 4 : 3) + (g().st.bar_type == 1 ? 5 : 0);
    g().draw.sprite(assets::hud_buttons, frame, x, y, 1, 1, 0, fade.level);
}

} // namespace vel
