// The extras: the sound modes and their button, the extras button's face, the links the
// extras screen opens, and the campaign record.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include "engine/save_file.hpp"
#include "extras/exit_button.hpp"
#include "extras/extras_button.hpp"
#include "extras/extras_controller.hpp"
#include "extras/facebook_button.hpp"
#include "extras/realhelp_cutscene.hpp"
#include "extras/second_sound_button.hpp"
#include "extras/sound_settings.hpp"
#include "extras/tessalune_button.hpp"
#include "headless_game.hpp"
#include "backends/headless/screenshot.hpp"

namespace vel {
namespace {

// Remembers the master volume at every start of a sound.
class MasterSpy : public HeadlessAudio {
public:
    void play(const std::string& name, int priority, bool loop) override {
        // The volume is read before the sound is handed on, so an entry holds the volume in force
        // when the game asked for the sound. A change made just before or just after a click can
        // therefore be told apart.
        starts.push_back({name, master()});
        // The real headless audio still gets the call, so its own record behind playing() and
        // sounding() stays in step with what the spy noted.
        HeadlessAudio::play(name, priority, loop);
    }
    struct Start { std::string name; double master; };
    std::vector<Start> starts;
};

// A headless game whose Game is built anew on the spy, because the audio is fixed through the
// Platform at construction. This is done in the constructor body, when both members already exist.
struct SoundGame {
    explicit SoundGame(const std::string& name) : h(name) {
        h.game = std::make_unique<Game>(Platform{&h.metrics, &audio, &h.services}, h.dir);
        h.game->pin_seed(1);
    }
    // The delegated constructor has made a Game on the harness's own folder; this one replaces it
    // with a Game that saves in `dir`. Two SoundGames given the same `dir` thus behave like two
    // runs of one installation. The seed was pinned on the replaced object, so it is pinned again.
    SoundGame(const std::string& name, const std::string& dir) : SoundGame(name) {
        h.game = std::make_unique<Game>(Platform{&h.metrics, &audio, &h.services}, dir);
        h.game->pin_seed(1);
    }
    test::HeadlessGame h;
    MasterSpy audio;
};

TEST(SoundModes, EachStoredValueIsPlayedAndSteppedOn) {
    // `stored` is the value in the save file, or nullopt for no entry; `mode`, `master` and
    // `music` are expected after applying it, `next` after one step. No entry, values outside 0 to
    // 2 and the fraction 1.5 all count as mode 2, so 7 steps on to 0 and not to 8.
    struct Case { std::optional<double> stored; int mode; double master; bool music; int next; };
    for (const Case& c : {Case{std::nullopt, 2, 1, true, 0}, Case{2, 2, 1, true, 0}, Case{0, 0, 0, false, 1},
                          Case{1, 1, 1, false, 2}, Case{7, 2, 1, true, 0}, Case{3, 2, 1, true, 0},
                          Case{-1, 2, 1, true, 0}, Case{1.5, 2, 1, true, 0}}) {
        SoundGame s("sound-modes");
        Game& g = *s.h.game;
        if (c.stored) { ASSERT_TRUE(g.save().write("sound_section", "playing", *c.stored)); }
        // With 0 the stored mode is only put into effect; the call with 1 further down steps to
        // the next mode and writes it.
        cope_with_sound(g, 0);
        const std::string what = c.stored ? std::to_string(*c.stored) : "none";
        EXPECT_EQ(g.st.sound_playing, c.mode) << what;
        EXPECT_EQ(s.audio.master(), c.master) << what;
        // Modes 0 and 1 both go without music but differ in the master volume: 0 silences
        // everything, while 1 leaves it at full so that other sounds are still heard.
        EXPECT_EQ(s.audio.sounding("soundtrack"), c.music) << what;
        // Applying changes nothing in the file.
        if (c.stored) EXPECT_EQ(g.save().read("sound_section", "playing", -9), *c.stored) << what;
        else EXPECT_EQ(g.save().read_raw("sound_section", "playing"), std::nullopt);
        cope_with_sound(g, 1);
        EXPECT_EQ(g.st.sound_playing, c.next) << what;
        // The fallback -9 is no mode, so an entry that was never written cannot pass for the
        // expected one.
        EXPECT_EQ(g.save().read("sound_section", "playing", -9), c.next) << what;
        EXPECT_EQ(s.audio.sounding("soundtrack"), c.next == 2) << what;
    }
}

TEST(SoundModes, TheMusicResumesWhereItWasAndTheClickIntoSilenceIsNotHeard) {
    SoundGame s("sound-button");
    Game& g = *s.h.game;
    s.h.start();
    ASSERT_TRUE(s.h.run_until([&] { auto* b = g.find<second_sound_button>(); return b && b->fade.shown(); }, 10));
    auto* button = g.find<second_sound_button>();
    // Counts only what the spy has noted since `starts` was last cleared.
    const auto music_starts = [&] {
        int n = 0;
        for (auto& st : s.audio.starts) n += st.name == "soundtrack";
        return n;
    };
    ASSERT_EQ(music_starts(), 1);
    // The click comes after the change: at master volume 0 into mode 0, at 1 out of it.
    for (double master : {0.0, 1.0, 1.0}) {
        // Cleared before each tap so that exactly one start can be demanded afterwards. If the
        // soundtrack were started afresh on the way back to mode 2, it would be a second entry and
        // fail the size check.
        s.audio.starts.clear();
        s.h.tap(button);
        ASSERT_EQ(s.audio.starts.size(), 1u);
        EXPECT_EQ(s.audio.starts.back().name, "button_click");
        EXPECT_EQ(s.audio.starts.back().master, master) << g.st.sound_playing;
    }
    // Three taps make the full round, 2 to 0 to 1 to 2.
    EXPECT_EQ(g.st.sound_playing, 2);
    EXPECT_EQ(music_starts(), 0);   // resumed, not started again
    EXPECT_TRUE(s.audio.sounding("soundtrack"));
}

TEST(SoundModes, TheModeIsKeptAcrossARestart) {
    test::TempDir dir("sound-restart");
    {
        // The first game lives only in this block and is destroyed before the second opens the
        // folder, so the mode can reach the second only through the save file.
        SoundGame first("sound-first", dir.path);
        first.h.start();
        first.h.frames(5);
        first.h.tap(first.h.game->find<second_sound_button>());
        ASSERT_EQ(first.h.game->st.sound_playing, 0);
    }
    SoundGame second("sound-second", dir.path);
    second.h.start();
    second.h.frames(5);
    EXPECT_EQ(second.h.game->st.sound_playing, 0);
    EXPECT_EQ(second.audio.master(), 0);
    EXPECT_FALSE(second.audio.playing("soundtrack"));
    // One more tap shows that stepping goes on from the loaded mode: 0 becomes 1, where a game
    // that had fallen back to 2 would give 0.
    second.h.tap(second.h.game->find<second_sound_button>());
    EXPECT_EQ(second.h.game->st.sound_playing, 1);
}

// The sprite of `sheet` drawn in the last frame inside the element's rectangle.
const DrawCmd* sprite_on(const Game& g, const Element& e, int sheet) {
    // The test is on the sprite's own point, not its whole area: a sprite that merely overlaps the
    // element is not found. The first match in drawing order wins, and the result points into the
    // draw list, so use it before the list changes.
    for (const auto& c : g.draw.list().cmds)
        if (c.type == DrawCmd::Type::Sprite && c.sheet == sheet && e.hit(c.x1, c.y1)) return &c;
    return nullptr;
}

TEST(SoundButton, ItsIconShowsTheModeInEitherBarStyle) {
    test::HeadlessGame h("sound-icon");
    h.start();
    Game& g = *h.game;
    struct Case { double mode, style; int frame; };
    for (const Case& c : {Case{2, 0, 18}, Case{1, 0, 16}, Case{0, 0, 23}, Case{2, 1, 19}, Case{1, 1, 17},
                          Case{0, 1, 24}, Case{7, 0, 18}}) {
        // The state is set directly and no frame runs in between, so icon_frame() has to work from
        // the current values. In style 1 each frame is one above that of style 0, and the
        // out-of-range mode 7 shows the icon of mode 2.
        g.st.sound_playing = c.mode;
        g.st.bar_type = c.style;
        EXPECT_EQ(g.find<second_sound_button>()->icon_frame(), c.frame) << c.mode << " " << c.style;
    }
}

TEST(ExtrasButton, TheBestScoreAndTheChaliceAreCentredAsAPairInTheFontThatFits) {
    struct Case { double best, style; Font font; int chalice; };
    // 99 and 100 stand on either side of the change to the smaller font, and 2048 is the case
    // where even that font has to be narrowed.
    for (const Case& c : {Case{99, 0, Font::smallest_font, 0}, Case{100, 0, Font::smallestest_font, 0},
                          Case{7, 1, Font::smallest_font, 21}, Case{2048, 1, Font::smallestest_font, 21}}) {
        test::HeadlessGame h("extras-button");
        Game& g = *h.game;
        // The save entries are written before start() so that the game comes up with them.
        ASSERT_TRUE(g.save().write("score_section", "tutorialhelp", 0));
        ASSERT_TRUE(g.save().write("score_section", "best_score", c.best));
        ASSERT_TRUE(g.save().write("score_section", "bar_type", c.style));
        ASSERT_TRUE(g.save().write("score_section", "last_color", 2));
        h.start();
        h.frames(4);
        auto* b = g.find<extras_button>();
        ASSERT_NE(b, nullptr);
        const std::string score = std::to_string(static_cast<int>(c.best));
        const DrawCmd* text = nullptr;
        // There is no break, so if the same digits are drawn more than once the last drawn text is
        // taken.
        for (const auto& cmd : g.draw.list().cmds)
            if (cmd.type == DrawCmd::Type::Text && cmd.text == score) text = &cmd;
        ASSERT_NE(text, nullptr) << score;
        EXPECT_EQ(text->font, c.font) << score;
        EXPECT_EQ(text->color.r, c.style == 1 ? 0 : 255);
        const DrawCmd* chalice = sprite_on(g, *b, assets::chalice_medium);
        ASSERT_NE(chalice, nullptr);
        EXPECT_EQ(chalice->frame, c.chalice);
        // The pair's left edge (the chalice's drawing) and right edge (the text's end) lie as
        // far from the button's edges.
        const double icon_w = sheet_w(assets::chalice_medium) * 0.75;
        // The chalice is placed by its centre, so half its drawn width is taken off; the text is
        // placed by its left edge, so its full scaled width is added.
        const double left = chalice->x1 - icon_w / 2;
        const double right = text->x1 + g.metrics().width(c.font, score) * text->xscale;
        EXPECT_NEAR(left - b->x, b->x + b->w - right, 1e-6) << score;
        EXPECT_GE(left, b->x + 7 - 1e-9) << score;   // inside the frame
        if (c.best < 1000) EXPECT_EQ(text->xscale, 1) << score;
        else EXPECT_LT(text->xscale, 1) << score;   // narrowed to fit
    }
}

TEST(ExtrasScreen, TheCampaignRecordNeverReaches100) {
    struct Case { double mission; int percent; };
    // The expected values agree with (mission - 1) * 100 / 77 rounded down, and 0 for mission 0:
    // 40 gives 50.6 and so 50, 77 gives 98.7 and so 98.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{39, 49}, Case{40, 50}, Case{77, 98}})
        EXPECT_EQ(campaign_completed_percent(c.mission), c.percent) << c.mission;
}

TEST(ExtrasScreen, ItsLinksOpenWhatTheSettingsSayAndTheMailWithItsSubject) {
    test::HeadlessGame h("extras-links");
    test::write_text(h.dir + "/settings.ini",
                     "[settings]\nAUTHOR_SOCIAL_PAGE=https://social.example/author\n"
                     "TESSALUNE_STORE_PAGE=https://store.example/tessalune\nFEEDBACK_MAIL_ADDRESS=hello@studio.example\n");
    h.start();
    Game& g = *h.game;
    g.goto_room_now(RoomId::Help_Room);
    ASSERT_TRUE(h.run_until([&] { auto* e = g.find<exit_button>(); return e && e->fade.shown(); }, 20));
    h.tap(g.find<facebook_button>());
    h.tap(g.find<tessalune_button>());
    // The exit button is tapped twice, yet the two taps together may add only one link, the mail.
    h.tap(g.find<exit_button>());
    h.tap(g.find<exit_button>());
    std::vector<std::string> opened;
    for (const auto& e : g.events_since(0))
        if (e.type == "open_url") opened.push_back(e.value);
    // Comparing the whole list also checks the order and that nothing else was opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/author", "https://store.example/tessalune",
                                                 "mailto:hello@studio.example?subject=Velmora%20Feedback"}));
}

TEST(ExtrasScreen, TheCreditsAndTheHelpFitTheNarrowestPhoneAndTheWidestTablet) {
    // A 20:9 phone's canvas is 548 wide; a 4:3 tablet's 960.
    for (auto [w, h] : {std::pair{1080, 2520}, std::pair{1536, 2048}}) {
        // Here `g` is the harness and `g.game` the Game, unlike in the tests above.
        test::HeadlessGame g("extras-fit", DeviceKind::android, w, h);
        g.start();
        g.game->goto_room_now(RoomId::Help_Room);
        g.frames(12);
        const DrawCmd* credits = nullptr;
        for (const auto& c : g.game->draw.list().cmds)
            if (c.type == DrawCmd::Type::Text && c.text == g.game->find<extras_controller>()->credits()) credits = &c;
        ASSERT_NE(credits, nullptr);
        TextMetrics& m = g.game->metrics();
        const double vw = g.game->st.view_width;
        // The text is laid out again with the font and wrap of the draw command itself, so the
        // lines measured are those on the screen.
        for (const TextLine& line : m.layout(credits->font, credits->text, credits->wrap))
            EXPECT_LE(line.width, vw - 20) << line.text;
        const double lines = static_cast<double>(m.layout(credits->font, credits->text, credits->wrap).size());
        EXPECT_LE(credits->y1 + lines * credits->sep, 677) << "the credits run into the second bar at " << vw;
        // The help's words end above the boss in its corner (its frame's top at 1070), each
        // line inside the canvas.
        const auto help = m.layout(Font::mission_font, realhelp_cutscene::kText, vw - 20);
        // Finds the last line that has words, so that blank lines at the end of the text do not
        // count against the space above the boss.
        size_t last = 0;
        for (size_t i = 0; i < help.size(); ++i) {
            EXPECT_LE(help[i].width, vw - 20) << help[i].text;
            if (!help[i].text.empty()) last = i;
        }
        // The block is centred on y 590 with 57 to a line. With 20 lines of which the last two are
        // blank, it begins at 590 - 570 = 20 and its words end at 20 + 18 * 57 = 1046, which fits.
        EXPECT_LE(590 - help.size() * 57.0 / 2 + (last + 1) * 57.0, 1070) << vw;
    }
}

// The help overlay's creature stands whole in the corner on every canvas, from the narrowest
// window (540) and a canvas 548 wide to the 720 of the usual phone and a wide desktop window,
// stretched or not: none of it reaches the screen's right or bottom edge.
TEST(HelpOverlay, TheCreatureStandsWholeInTheCorner) {
    struct Case { DeviceKind device; int w, h; };
    // (On a desktop the canvas is as wide as the display and stretched to its height: a tall
    // one, as a page's column 548 wide, stretches it up, a low one down.)
    for (const Case& c : {Case{DeviceKind::android, 548, 1280}, Case{DeviceKind::android, 720, 1280},
                          Case{DeviceKind::desktop, 548, 1400}, Case{DeviceKind::desktop, 548, 2000},
                          Case{DeviceKind::desktop, 540, 1000}, Case{DeviceKind::ios, 1080, 2400},
                          Case{DeviceKind::desktop, 960, 540}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::HeadlessGame h("creature", c.device, c.w, c.h);
        h.game->save().write("score_section", "last_color", 4);
        h.start();
        h.frames(5);
        h.game->create<realhelp_cutscene>(0, 0);
        h.frames(40);
        const std::string path = h.dir + "/shot.png";
        // The picture is rendered at the case's own window size, so the stretching of the canvas
        // shows in the pixels.
        ASSERT_TRUE(write_screenshot(h.game->draw.list(), h.metrics, c.w, c.h, path));
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr);
        // The conversion fixes the bytes of a pixel as red, green, blue, alpha, whatever format
        // the PNG loads in; px() relies on that order and on four bytes a pixel.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        auto px = [&](int x, int y) {
            // Rows are stepped by the pitch, since a surface's rows may be padded beyond width *
            // 4.
            const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4;
            return Color{p[0], p[1], p[2]};
        };
        // Every pixel that is not exactly this colour counts as creature, so the checks hold only
        // while the plain background has it.
        const Color scheme{20, 73, 85};
        // The creature is there, in the lower right quarter...
        int creature = 0;
        for (int y = c.h * 3 / 4; y < c.h; ++y)
            for (int x = c.w / 2; x < c.w; ++x) creature += px(x, y) == scheme ? 0 : 1;
        // Without this the edge check would pass on an empty screen. For 548 by 1280 more than
        // 1753 pixels must differ.
        EXPECT_GT(creature, c.w * c.h / 400);
        // ...and none of it on the last column or the last row.
        int cut = 0;
        for (int y = c.h / 2; y < c.h; ++y) cut += px(c.w - 1, y) == scheme ? 0 : 1;
        for (int x = c.w / 2; x < c.w; ++x) cut += px(x, c.h - 1) == scheme ? 0 : 1;
        EXPECT_EQ(cut, 0);
        SDL_FreeSurface(rgb);
    }
}

} // namespace
} // namespace vel
