// The title line: "VELMORA", or, while the campaign button blinks because the player
// lacks gems, the gems still missing followed by " GEMS LEFT", one text centred on the canvas.
#include <gtest/gtest.h>

#include "campaign/campaign_button.hpp"
#include "core/buttons.hpp"
#include "headless_game.hpp"
#include "turn/start_button.hpp"

namespace vel {
namespace {

const DrawnText* drawn(const Game& g, const std::string& text) {
    for (const DrawnText& t : g.draw.texts())
        if (t.text == text) return &t;
    return nullptr;
}

TEST(Title, GemsLeftWhileTheCampaignButtonBlinks) {
    test::HeadlessGame h("title");
    test::write_text(h.dir + "/savedata.ini", "[score_section]\ntutorial=0\nhard_currency=40\n");
    h.start();
    h.frames(30);
    Game& g = *h.game;
    auto* campaign = g.find<campaign_button>();
    ASSERT_NE(campaign, nullptr);
    ASSERT_NE(drawn(g, "VELMORA"), nullptr) << "a campaign button that does not blink changes nothing";

    h.tap(campaign);   // 40 gems: refused
    ASSERT_TRUE(h.run_until([&] { return campaign->blinking > 0; }, 10));
    h.frames(1);
    EXPECT_EQ(drawn(g, "VELMORA"), nullptr);
    const DrawnText* line = drawn(g, "60 GEMS LEFT");
    ASSERT_NE(line, nullptr) << "the gems missing and GEMS LEFT are one text";
    EXPECT_EQ(line->x, g.st.view_width / 2);
    EXPECT_EQ(line->y, 569);
}

// The top row arrives with the shop and extras screens; GO sends away every button built on
// the top row's base, whatever its kind, as it leaves.
class row_button : public top_row_button_parent {
public:
    const char* kind() const override { return "bartype_button"; }
};

TEST(Title, GoSendsTheTopRowAway) {
    test::HeadlessGame h("title-row");
    h.start();
    Game& g = *h.game;
    auto* row = g.create<row_button>(0, 0);
    ASSERT_TRUE(h.run_until([&] { auto* s = g.find<start_button>(); return s && s->fade.shown(); }, 100));
    EXPECT_TRUE(row->fade.shown());
    h.tap(g.find<start_button>());
    ASSERT_TRUE(h.run_until([&] { return !g.exists<start_button>(); }, 20));
    ASSERT_TRUE(g.exists<row_button>());
    EXPECT_EQ(row->fade.mode, Fade::kOut);
    EXPECT_TRUE(h.run_until([&] { return !g.exists<row_button>(); }, 6));   // 0.25 by 0.05
}

} // namespace
} // namespace vel
