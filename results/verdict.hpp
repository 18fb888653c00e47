#pragma once
// The verdict of the results screen and the rank titles of a classic run.
#include <string>
#include "core/fade.hpp"
#include "engine/element.hpp"

namespace vel {

// The ranks of a classic run: the title for each band of scores. Row 13's upper limit is
// 1000; a higher score keeps the last title.
constexpr int kRankCount = 14;
struct RankTable {
    std::string verdict_name[kRankCount];
    double verdict_lower_limit[kRankCount];
    double verdict_upper_limit[kRankCount];
};
void fill_rank_table(RankTable& t);
// The first row whose upper limit is not below the score, or the last row.
int choose_rank(const RankTable& t, double score);
// "Mission  7#accomplished" for the entry labelled 7.
std::string mission_accomplished_text(const std::string& mission_index);

// The line that sums the run up, between two bars that grow from the middle. When both the
// text and the bars are up it brings the four buttons of the screen.
class verdict : public Element {
public:
    const char* kind() const override { return "verdict"; }
    void on_create() override;
    void on_update() override;
    void on_draw() override;
    void fields(FieldVisitor& v) override;

    static constexpr double kResting = 3;   // mode: 1 coming up, then resting with the buttons made
    Fade fade{{1, 0.2, 0.2, false}, 0, Fade::kIn, kWithSpeed};
    double line_width = 0;
    double line_width_req = 0;
    std::string mission_index;
    double rank = 0;
    std::string text;            // what the verdict reads
    RankTable table;
};

} // namespace vel
