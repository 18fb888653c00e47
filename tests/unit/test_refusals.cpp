// A change the save file did not take says why: every purchase and switch that a refused write
// undoes brings the save's notice back at that moment, long after the first one has gone, so
// that it does not sound like a lack of gems.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include "campaign/campaign_button.hpp"
#include "campaign/mission_button.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"
#include "shop/bartype_button.hpp"
#include "shop/color_scheme_parent.hpp"

namespace vel {
namespace {

int shown(Game& g, const char* text) {
    int n = 0;
    for (const auto& t : g.draw.texts()) n += t.text == text;
    return n;
}

TEST(Refusals, AChangeTheSaveDidNotTakeShowsTheSavesNoticeAgain) {
    struct Case {
        const char* what;
        const char* save;        // the save file at launch
        bool held;               // the file cannot be read: it is held, and takes no write
        RoomId room;             // where the tap is
        std::function<Element*(Game&)> target;
        const char* notice;
    };
    auto scheme = [](Game& g) -> Element* { return g.find<color_button3>(); };
    auto free_scheme = [](Game& g) -> Element* { return g.find<color_button1>(); };
    const Case cases[] = {
        {"a scheme bought", "hard_currency=80\n", false, RoomId::Shop_Room, scheme, kSaveUnwritableNotice},
        {"a scheme switched off", "", false, RoomId::Shop_Room, free_scheme, kSaveUnwritableNotice},
        {"the bar style", "", false, RoomId::Main_Room, [](Game& g) -> Element* { return g.find<bartype_button>(); },
         kSaveUnwritableNotice},
        {"the campaign bought", "hard_currency=120\n", false, RoomId::Main_Room,
         [](Game& g) -> Element* { return g.find<campaign_button>(); }, kSaveUnwritableNotice},
        {"lives bought", "campaign_available=1\ncurrent_lives=0\nhard_currency=200\ncurrent_mission=5\n", false,
         RoomId::Mission_Room, [](Game& g) -> Element* { return g.find<mission_button>(); }, kSaveUnwritableNotice},
        {"a switch with the file held", "", true, RoomId::Shop_Room, free_scheme, kSaveUnreadableNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::HeadlessGame h("refusal");
        test::write_text(h.dir + "/savedata.ini", std::string("[score_section]\ntutorial=0\n") + c.save);
        Game& g = *h.game;
        if (c.held) g.save().fault_fn = [](FileStep s) { return s == FileStep::read ? EIO : 0; };
        h.start();
        g.st.saved_date = g.now();
        if (c.room != RoomId::Main_Room) g.goto_room_now(c.room);
        h.frames(10);
        g.save().fault_fn = [](FileStep s) { return s == FileStep::write ? ENOSPC : 0; };
        // The first refusal is told as the problem begins; the notice then goes in its time.
        ASSERT_NE(c.target(g), nullptr);
        h.tap(c.target(g));
        h.frames(Game::kNoticeFrames + 10);
        ASSERT_EQ(shown(g, c.notice), 0);
        const long denials = g.sound_count("short_denial");
        h.tap(c.target(g));
        EXPECT_EQ(g.sound_count("short_denial"), denials + 1) << "not refused";
        EXPECT_EQ(shown(g, c.notice), 1);
    }
}

} // namespace
} // namespace vel
