/*
 * Moves the campaign progress one entry per arrow key, within the chain's ends, and saves it at
 * once; selected_mission is left alone.
 */
#include "campaign/cheat_code.hpp"

#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

void cheatcode_level_plus(Game& g) {
    GameState& st = g.st;
    if (st.current_mission < kMissionCount - 1) st.current_mission += 1;
    g.save().write("score_section", "current_mission", st.current_mission);
}

void cheatcode_level_minus(Game& g) {
    GameState& st = g.st;
    if (st.current_mission > 0) st.current_mission -= 1;
    g.save().write("score_section", "current_mission", st.current_mission);
}

// Asked when the map is built, before cheat_code is created; on_key_press itself does not check
// the setting again.
bool developer_keys(const Game& g) { return g.settings.get("DEVELOPER_KEYS") == "1"; }

void cheat_code::on_key_press(Key k) {
    if (k == Key::right) cheatcode_level_plus(g());
    else if (k == Key::left) cheatcode_level_minus(g());
}

} // namespace vel
