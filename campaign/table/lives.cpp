#include "campaign/table/lives.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

double whole_lives(double stored) {
    if (std::isnan(stored)) return kMaxLives;
    return std::clamp(std::floor(stored), 0.0, kMaxLives);
}

LivesClock lives_clock(double minutes) {
    LivesClock c;
    // A clock read before it started waits the whole time; one read days later is simply over
    // (held to a range in which the arithmetic below stays exact).
    minutes = std::clamp(minutes, 0.0, 1e7);
    // Date-times are days, so a span of whole minutes comes back a hair off: within a
    // millionth of a minute it counts as whole.
    c.overall_span = std::ceil(kLivesWaitMinutes - minutes - 1e-6);
    const long left = static_cast<long>(std::max(0.0, c.overall_span));
    c.hour_span = static_cast<double>(left / 60);
    c.minute_span = static_cast<double>(left % 60);
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02ld", left % 60);
    c.minute_span_string = mm;
    // 0.4 gems a minute above 120 minutes, rounded down: 2 gems every 5 minutes.
    c.gem_span = 50 + static_cast<double>(std::max(0L, left - 120) * 2 / 5);
    return c;
}

void save_time_data(Game& g) {
    g.st.saved_date = g.now();
    g.save().write("score_section", "saved_date", g.st.saved_date);
}

void compare_time_data(Game& g, LivesClock& out) {
    GameState& st = g.st;
    double minutes = (g.now() - st.saved_date) * 1440;
    if (!(minutes >= 0)) {
        // The device clock was set back before the clock's start: it starts again now.
        save_time_data(g);
        minutes = 0;
    }
    out = lives_clock(minutes);
    if (out.overall_span <= 0 && st.current_lives < kMaxLives) {
        // The wait is over: all seven lives return, and the clock starts again.
        st.current_lives = kMaxLives;
        st.saved_date = g.now();
        auto s = g.save().open();
        s.write("score_section", "current_lives", st.current_lives);
        s.write("score_section", "saved_date", st.saved_date);
        s.close();
    }
}

bool spend_life(Game& g) {
    GameState& st = g.st;
    const double lives = std::max(0.0, st.current_lives - 1);
    const bool clock_starts = lives == kMaxLives - 1;
    const double now = g.now();
    auto s = g.save().open();
    s.write("score_section", "current_lives", lives);
    if (clock_starts) s.write("score_section", "saved_date", now);
    if (!s.close()) return false;
    st.current_lives = lives;
    if (clock_starts) st.saved_date = now;
    return true;
}

} // namespace vel
