// The lock's sign: "ZONE N" between two white lines with the target icon at each end; the
// lines and icons clear the text whatever its width, and all of it at the sign's opacity.
#include <gtest/gtest.h>

#include "assets/assets.hpp"
#include "campaign/zone_sign.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

TEST(ZoneSign, LinesAndIconsFrameTheTextAtAnyWidth) {
    test::HeadlessGame h("zone-sign");
    h.start();
    h.frames(2);
    Game& g = *h.game;
    const double icon_half = assets::sheet_info(assets::mission_sprites).width / 2;
    for (double needed : {10.0, 60.0, 1000.0}) {
        SCOPED_TRACE(needed);
        g.draw.begin_frame();
        draw_zone_sign(g, 360, 700, needed, 0.5);
        const ZoneSignLayout l = zone_sign_layout(g, 360, 700, needed);
        std::vector<DrawCmd> rects, icons, texts;
        for (const DrawCmd& c : g.draw.list().cmds) {
            if (c.type == DrawCmd::Type::Rect) rects.push_back(c);
            if (c.type == DrawCmd::Type::Sprite) icons.push_back(c);
            if (c.type == DrawCmd::Type::Text) texts.push_back(c);
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "ZONE " + std::to_string(static_cast<int>(needed)));
        EXPECT_EQ(texts[0].halign, HAlign::center);
        ASSERT_EQ(rects.size(), 2u);
        ASSERT_EQ(icons.size(), 2u);
        const double text_left = 360 - l.text_w / 2, text_right = 360 + l.text_w / 2;
        for (const DrawCmd& r : rects) {
            EXPECT_LT(r.x1, text_left);
            EXPECT_GT(r.x2, text_right);
            EXPECT_TRUE(r.y2 < 700 - 15 || r.y1 > 700 + 15);   // above or below the letters
            EXPECT_DOUBLE_EQ(r.alpha, 0.5);
        }
        for (const DrawCmd& i : icons) {
            EXPECT_EQ(i.sheet, assets::mission_sprites);
            EXPECT_EQ(i.frame, 5);
            EXPECT_DOUBLE_EQ(i.alpha, 0.5);
        }
        EXPECT_LT(icons[0].x1 + icon_half, l.left);    // left icon outside the lines
        EXPECT_GT(icons[1].x1 - icon_half, l.right);   // right icon outside them
    }
}

} // namespace
} // namespace vel
