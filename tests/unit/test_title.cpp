// The title line: "VELMORA", or, while the campaign button blinks because the player
// lacks gems, the gems still missing and " GEMS LEFT" centred together as one line.
#include <gtest/gtest.h>

#include "headless_game.hpp"

namespace vel {
namespace {

// The campaign button arrives with the campaign screens; the title knows it by its name
// and its blink counter.
class blinking_campaign_button : public Element {
public:
    const char* kind() const override { return "campaign_button"; }
    bool tappable() const override { return false; }
    void fields(FieldVisitor& v) override { v.field("blinking", blinking); }
    double blinking = 0;
};

const DrawnText* drawn(const Game& g, const std::string& text) {
    for (const DrawnText& t : g.draw.texts())
        if (t.text == text) return &t;
    return nullptr;
}

TEST(Title, GemsLeftWhileTheCampaignButtonBlinks) {
    test::HeadlessGame h("title");
    h.start();
    h.frames(30);
    Game& g = *h.game;
    ASSERT_NE(drawn(g, "VELMORA"), nullptr);

    g.st.hard_currency = 40;
    auto* campaign = g.create<blinking_campaign_button>(0, 0);
    h.frames(1);
    EXPECT_NE(drawn(g, "VELMORA"), nullptr) << "a campaign button that does not blink changes nothing";

    campaign->blinking = 3;
    h.frames(1);
    EXPECT_EQ(drawn(g, "VELMORA"), nullptr);
    const DrawnText* number = drawn(g, "60");
    const DrawnText* rest = drawn(g, " GEMS LEFT");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(rest, nullptr);
    const double n = g.draw.metrics()->width(Font::usual_font, "60");
    const double t = g.draw.metrics()->width(Font::usual_font, " GEMS LEFT");
    EXPECT_NEAR(number->x, (g.st.view_width - n - t) / 2, 1e-9);
    EXPECT_NEAR(rest->x, number->x + n, 1e-9);
    EXPECT_EQ(number->y, 569);
    EXPECT_EQ(rest->y, 569);
}

} // namespace
} // namespace vel
