#include <algorithm>
#include <cmath>
#include "campaign/table/lives.hpp"
#include "core/palette.hpp"
#include "engine/game.hpp"
#include "engine/save_file.hpp"
#include "turn/controllior.hpp"

namespace vel {

void new_bar_width(Game& g) {
    GameState& st = g.st;
    // The spread above 580 is a whole number; on a canvas too narrow for a 580-wide bar the
    // bar takes the widest width that still fits: 20 at least where there is room for that,
    // and no wider than the canvas on a display only a few pixels wide.
    const double spread = std::floor(st.bar_max_width - 580);
    if (spread >= 0) st.bar_width = 580 + static_cast<double>(g.rng.range(0, static_cast<long>(spread)));
    else st.bar_width = std::min(std::max(20.0, st.bar_max_width), st.view_width);
    st.bar_start = (st.view_width - st.bar_width) * 0.5;
}

void create_values_initial(Game& g) {
    GameState& st = g.st;
    st.current_score = 0;
    new_bar_width(g);
    st.percentage = 0;
    st.guess_percentage = 35 + static_cast<double>(g.rng.range(0, 50));
    st.gap_initial = 30;
    st.situation = 0;
    st.percentage_block = 1;
    st.specials = 0;
    st.best_score_is = 0;
    st.first_turn = 1;
    {
        auto s = g.save().open();
        const char* sec = "score_section";
        st.max_specials = s.read(sec, "max_specials", 0);
        st.best_score = s.read(sec, "best_score", 0);
        st.hard_currency = whole_gems(s.read(sec, "hard_currency", 0));
        st.pallete = s.read(sec, "last_color", 0);
        st.bar_type = s.read(sec, "bar_type", 0);
        st.tutorial = s.read(sec, "tutorial", 1);
        st.campaign_available = s.read(sec, "campaign_available", 0);
        st.current_lives = whole_lives(s.read(sec, "current_lives", kMaxLives));
        st.mission_toggled = s.read(sec, "mission_toggled", 0);
        const double stored_date = s.read(sec, "saved_date", NAN);
        st.saved_date = std::isfinite(stored_date) ? stored_date : g.now();
        // With lives spent and no start of their clock, the clock starts now and is kept, so
        // that it does not start again at every run.
        if (!std::isfinite(stored_date) && st.current_lives < kMaxLives) s.write(sec, "saved_date", st.saved_date);
        st.tutorial50 = s.read(sec, "tutorial50", 1);
        st.tutorialhelp = s.read(sec, "tutorialhelp", 1);
        s.close();
    }
    if (st.mission_toggled == 1) {
        const int sel = clamp_mission(st.selected_mission);
        st.current_score = st.mission_target[sel];
        st.gap_initial = st.mission_power[sel];
    }
    st.gap = st.gap_initial;
    st.gap_repulso = st.gap;
    if (st.tutorial == 1) st.guess_percentage = 70 + static_cast<double>(g.rng.range(0, 20));
    // No colour yet (0), or a stored one that names no scheme (6, 99, a hand-edited file): a
    // switched-on scheme is chosen, as for a new player, rather than drawing the first turn
    // white on white until the first NEXT.
    if (!scheme_exists(st.pallete)) st.pallete = choose_new_color(g);
}

void reset_values(Game& g) {
    GameState& st = g.st;
    new_bar_width(g);
    st.percentage = 0;
    st.guess_percentage = 25 + static_cast<double>(g.rng.range(0, 65));
    if (st.tutorial50 == 3) st.guess_percentage = 50;   // the third press of a new player aims at the middle
    st.situation = 0;
    st.gap_repulso = st.gap;
    st.percentage_block = 1;
}

} // namespace vel
