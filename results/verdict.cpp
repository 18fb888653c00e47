// The verdict: a rank title after a classic run, the mission's outcome after a mission,
// framed by two bars that grow from the middle of the screen.
#include "results/verdict.hpp"

#include <algorithm>
#include <cmath>
#include "engine/game.hpp"
#include "results/achievements_button.hpp"
#include "results/highscore_button.hpp"
#include "results/restart_button.hpp"
#include "results/share_button.hpp"

namespace vel {

namespace {
// Leaves 16 between the upper bar's lower edge (703) and the text; the lower bar starts 3 below
// the measured text, at 722 + h.
constexpr double kTextTop = 719;

// Both limits belong to the row. Rows must stay in ascending order, because choose_rank stops at
// the first upper limit that is not exceeded.
struct Rank { const char* name; double lower, upper; };
// The last title's number is made up: it belongs to nobody.
const Rank kRanks[kRankCount] = {
    {"Blinkin", 0, 1},
    {"Storm#Trooper", 2, 5},
    {"One Glass#Too Many", 6, 8},
    {"Average#Human", 9, 15},
    {"Hotshot", 16, 20},
    {"Wild West#Hero", 21, 25},
    {"Sniper", 26, 30},
    {"Force#User", 31, 35},
    {"Force#Master", 36, 40},
    {"Inconceivable!", 41, 50},
    {"Hacked#the Matrix", 51, 60},
    {"Wow#Just... Wow", 61, 70},
    {"The Emperor of#Velmora", 71, 80},
    {"Just Call Me#5550100133742", 81, 1000},
};
} // namespace

void fill_rank_table(RankTable& t) {
    for (int i = 0; i < kRankCount; ++i) {
        t.verdict_name[i] = kRanks[i].name;
        t.verdict_lower_limit[i] = kRanks[i].lower;
        t.verdict_upper_limit[i] = kRanks[i].upper;
    }
}

// Compares upper limits only: a score of 7 passes 1 and 5, stops at 8 and gives row 2. Zero or
// less gives row 0.
int choose_rank(const RankTable& t, double score) {
    // A score beyond the last row's upper limit keeps the last title rather than running
    // off the end of the table.
    int rank = 0;
    while (rank < kRankCount - 1 && score > t.verdict_upper_limit[rank]) ++rank;
    return rank;
}

std::string mission_accomplished_text(const std::string& mission_index) {
    return "Mission  " + mission_index + "#accomplished";
}

void verdict::fields(FieldVisitor& v) {
    fade.fields(v);
    v.field("line_width", line_width);
    v.field("line_width_req", line_width_req);
    v.field("mission_index", mission_index);
    // The range follows the table's rows, 0 to 13, since rank is an index into them.
    v.field("rank", rank, field_range::whole(0, kRankCount - 1));
    v.field("text", text);
    v.array("verdict_name", table.verdict_name, kRankCount);
    v.array("verdict_lower_limit", table.verdict_lower_limit, kRankCount);
    v.array("verdict_upper_limit", table.verdict_upper_limit, kRankCount);
}

void verdict::on_create() {
    Game& game = g();
    const GameState& st = game.st;
    line_width = 0;
    mission_index = st.mission_index[clamp_mission(st.selected_mission)];
    fill_rank_table(table);
    rank = choose_rank(table, st.current_score);
    text = table.verdict_name[std::clamp(static_cast<int>(rank), 0, kRankCount - 1)];
    // In mission mode the score is what is left of the target, so the rank title picked above
    // means nothing and is replaced.
    if (st.mission_toggled == 1)
        text = st.current_score > 0 ? "Mission#failed" : mission_accomplished_text(mission_index);
    // Measured last, once the text is final, because the bars grow to exactly this width.
    line_width_req = game.metrics().text_width(Font::usual_font, text);
}

void verdict::on_update() {
    // Once resting, nothing below runs again, so the buttons are created a single time.
    if (fade.mode != Fade::kIn) return;
    // Called before the bars are tested, so the fade goes on rising while they grow.
    const bool up = fade.rise();
    // The last step is cut to what remains, so the equality test below can succeed: a width of 260
    // takes ten steps of 25, then one of 10.
    if (line_width < line_width_req) line_width += std::min(25.0, line_width_req - line_width);
    if (line_width == line_width_req && up) {
        fade.mode = kResting;
        Game& game = g();
        game.create<restart_button>(0, 0);
        game.create<highscore_button>(0, 0);
        game.create<achievements_button>(0, 0);
        game.create<share_button>(0, 0);
    }
}

void verdict::on_draw() {
    Game& game = g();
    Draw& d = game.draw;
    const double vw = game.st.view_width;
    d.set_font(Font::usual_font);
    d.set_color({255, 255, 255});
    d.set_alpha(std::min(1.0, fade.level));
    d.set_halign(HAlign::center);
    d.set_valign(VAlign::top);
    d.text(vw / 2, kTextTop, text);
    const double h = d.text_height(text);
    // The bars are drawn opaque from the start; they appear by widening, not by fading.
    d.set_alpha(1);
    d.rect((vw - line_width) / 2, 697, (vw + line_width) / 2, 703);
    // Placed by the text's height, so a taller title pushes it down: h = 60 puts it at 782 to 788.
    d.rect((vw - line_width) / 2, 722 + h, (vw + line_width) / 2, 728 + h);
}

} // namespace vel
