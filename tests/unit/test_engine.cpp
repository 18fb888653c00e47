// The frame, elements, timers, input routing, the fade lifecycle and the random source.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "core/buttons.hpp"
#include "core/fade.hpp"
#include "engine/random.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

// Every Probe writes here in the order it is called, so comparing this with a list checks both
// what ran and when. It outlives a single test, which is why the fixture empties it before each
// one.
std::vector<std::string> journal;

// Writes an entry for the callback, then runs the test's hook if one is set. Whatever the hook
// causes therefore follows in the journal: a.update first, then child.create.
struct Probe : Element {
    explicit Probe(std::string n, int d = 0) : name(std::move(n)), d_(d) {}
    const char* kind() const override { return "probe"; }
    int depth() const override { return d_; }
    void on_create() override { journal.push_back(name + ".create"); }
    void on_update() override { journal.push_back(name + ".update"); if (on_up) on_up(*this); }
    void on_timer(int n) override { journal.push_back(name + ".timer" + std::to_string(n) + "@" + std::to_string(g().frame_count())); }
    void on_draw() override { journal.push_back(name + ".draw"); }
    void on_destroy() override { journal.push_back(name + ".destroy"); }
    void on_press() override { journal.push_back(name + ".press"); if (on_pr) on_pr(*this); }
    void on_release() override { journal.push_back(name + ".release"); }
    void on_leave() override { journal.push_back(name + ".leave"); }
    void on_release_anywhere() override { journal.push_back(name + ".release_anywhere"); }
    std::string name;
    int d_;
    std::function<void(Probe&)> on_up;
    std::function<void(Probe&)> on_pr;
};

struct EngineTest : ::testing::Test {
    test::HeadlessGame h{"engine"};
    Game& g = *h.game;
    void SetUp() override { journal.clear(); }
};

TEST_F(EngineTest, FrameRunsInputThenUpdateThenTimersThenDrawByDepth) {
    auto* back = g.create<Probe>(0, 0, "back", 100);
    auto* front = g.create<Probe>(0, 0, "front", -100);
    back->w = back->h = front->w = front->h = 50;
    back->set_timer(0, 1);   // set before frame 0: counts down in frame 1
    g.frame();
    journal.clear();
    // The point lies inside both 50 by 50 elements, so both receive the release although they
    // overlap. No press came before it; on_release does not depend on one.
    g.queue({InputEvent::Type::Release, 10, 10});
    g.frame();
    // timer0@1 shows that frame_count still holds the running frame's number while timers are
    // handled. Depth 100 is drawn before -100, so the smaller depth ends up on top.
    std::vector<std::string> want = {
        "back.release", "front.release",                   // on the element first
        "back.release_anywhere", "front.release_anywhere", // then anywhere
        "back.update", "front.update",
        "back.timer0@1",
        "back.draw", "front.draw"};                        // background first
    EXPECT_EQ(journal, want);
}

TEST_F(EngineTest, SpawnedElementsJoinTheUpdatePassNextFrameAndRemovalIsImmediate) {
    auto* a = g.create<Probe>(0, 0, "a");
    Probe* child = nullptr;
    // The first update of a creates the child and the second destroys it. The hook reads child at
    // every update, so the test stops after two frames: an element is freed at the end of the
    // frame that removes it.
    a->on_up = [&](Probe& self) {
        if (!child) child = self.g().create<Probe>(0, 0, "child");
        else if (!child->dead()) child->destroy();
    };
    journal.clear();
    g.frame();
    // The update pass does not take in elements made while it runs, but the draw pass of the same
    // frame does.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "child.create", "a.draw", "child.draw"}));
    EXPECT_TRUE(g.find_kind("probe", 1) == child);   // findable at once
    journal.clear();
    g.frame();
    // removed by `a` in the update pass: its destroy runs at once and it gets nothing after
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "child.destroy", "a.draw"}));
    EXPECT_EQ(g.count_kind("probe"), 1);
}

TEST_F(EngineTest, AnElementMadeByAnInputHandlerIsUpdatedInThatSameFrame) {
    auto* a = g.create<Probe>(0, 0, "a");
    a->w = a->h = 50;
    a->on_pr = [](Probe& self) { self.g().create<Probe>(0, 0, "child"); };
    journal.clear();
    g.queue({InputEvent::Type::Press, 10, 10});
    g.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.press", "child.create", "a.update", "child.update", "a.draw",
                                                 "child.draw"}));
}

TEST_F(EngineTest, ATimerSetToNFiresNFramesLater) {
    auto* p = g.create<Probe>(0, 0, "p");
    const long set_at = g.frame_count();
    // The hook runs at every update, so the frame check keeps the timer from being set to 20 again
    // each time. Updates come before timers within a frame, yet the frame that sets the timer does
    // not count: set in frame f, it fires in f + 20, not f + 19.
    p->on_up = [&](Probe& self) { if (self.g().frame_count() == set_at) self.set_timer(3, 20); };
    journal.clear();
    for (int i = 0; i < 25; ++i) g.frame();
    std::vector<std::string> timers;
    for (auto& j : journal) if (j.find(".timer") != std::string::npos) timers.push_back(j);
    EXPECT_EQ(timers, (std::vector<std::string>{"p.timer3@" + std::to_string(set_at + 20)}));
}

TEST_F(EngineTest, PointerLeavingAnElementReportsALeave) {
    auto* p = g.create<Probe>(100, 100, "p");
    p->w = p->h = 50;
    journal.clear();
    // All three events are handled in one frame, in the order queued. The element spans 100 to 150
    // both ways, so the release at 300 reaches it as on_release_anywhere alone, without
    // on_release.
    g.queue({InputEvent::Type::Press, 120, 120});
    g.queue({InputEvent::Type::Move, 300, 300});
    g.queue({InputEvent::Type::Release, 300, 300});
    g.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.press", "p.leave", "p.release_anywhere", "p.update", "p.draw"}));
}

TEST_F(EngineTest, AChangeOfScreenDropsTheOldElementsWithoutTheirDestroyHandlers) {
    g.create<Probe>(0, 0, "old");
    journal.clear();
    g.goto_room(RoomId::Help_Room);
    g.frame();
    EXPECT_EQ(g.room(), RoomId::Help_Room);
    EXPECT_EQ(g.count_kind("probe"), 0);
    // Looks only for the forbidden entry, so the test does not depend on whether the old element
    // still gets an update in the frame of the change.
    for (auto& j : journal) EXPECT_EQ(j.find("destroy"), std::string::npos) << j;
}

// A button that counts its actions.
struct TestButton : button_parent {
    const char* kind() const override { return "test_button"; }
    void action() override { ++actions; active = 2; }
    int actions = 0;
};

TEST_F(EngineTest, AButtonActsOnlyWhenFullyShownAndReleasedOnItself) {
    auto* b = g.create<TestButton>(0, 0);
    const double cx = b->x + b->w / 2, cy = b->y + b->h / 2;
    auto tap = [&](double x1, double y1, double x2, double y2) {
        g.queue({InputEvent::Type::Press, x1, y1});
        g.frame();
        g.queue({InputEvent::Type::Move, x2, y2});
        g.queue({InputEvent::Type::Release, x2, y2});
        g.frame();
    };
    tap(cx, cy, cx, cy);                      // still fading in (0.2 per frame)
    EXPECT_EQ(b->actions, 0);
    // The tap above took two frames, which brought the level to 0.4; three more make it 1. Press
    // and release fall in separate frames in every tap.
    g.frame(); g.frame(); g.frame();
    ASSERT_TRUE(level_is(b->fade.level, 1));
    EXPECT_EQ(b->fade.mode, 0);          // unclamped steps of 0.2 still come to rest
    tap(cx, cy, cx + 1000, cy);               // slid off before the release
    EXPECT_EQ(b->actions, 0);
    EXPECT_EQ(b->active, 0);
    tap(cx, cy, cx, cy);
    EXPECT_EQ(b->actions, 1);
}

TEST_F(EngineTest, AFadeOutDuringTheFadeInGoesDownFromWhereItIsAndRemoves) {
    auto* b = g.create<TestButton>(0, 0);
    g.frame(); g.frame();
    // Two steps of 0.2 give about 0.4. Falling from there at the same step takes about two frames,
    // while a fade-out that first jumped to full would take five and break the limit of 3 below.
    const double level = b->fade.level;
    EXPECT_GT(level, 0.3);
    b->fade.mode = 2;
    int frames = 0;   // the element is freed at the end of the frame that removes it
    while (g.count<TestButton>() == 1 && frames < 20) { g.frame(); ++frames; }
    EXPECT_EQ(g.count<TestButton>(), 0);
    EXPECT_LE(frames, 3);
}

// A long session counts its sounds without keeping every start: the counts stay exact,
// and the dump's list holds the latest starts only.
TEST_F(EngineTest, SoundStartsAreCountedAndOnlyTheLatestKept) {
    // With k starts kept, n is 3k + 7, so the list has to drop old ones. Clicks fall on i = 0, 3,
    // up to 3k + 6, which makes k + 3, the same as (n + 2) / 3; the other 2k + 4 are whooshes.
    const long n = static_cast<long>(Game::kRecentSounds) * 3 + 7;
    for (long i = 0; i < n; ++i) {
        g.play(i % 3 == 0 ? "button_click" : "fast_whoosh", 7, false);
        if (i % 1000 == 0) g.frame();
    }
    EXPECT_EQ(g.sound_count("button_click"), (n + 2) / 3);
    EXPECT_EQ(g.sound_count("fast_whoosh"), n - (n + 2) / 3);
    EXPECT_EQ(g.sound_count("soundtrack"), 0);
    EXPECT_EQ(g.sound_starts(), n);
    EXPECT_EQ(g.sounds_since(0).size(), Game::kRecentSounds);
    // The argument counts from the very first start, not from the oldest one kept.
    const auto last = g.sounds_since(n - 2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].name, (n - 2) % 3 == 0 ? "button_click" : "fast_whoosh");
    EXPECT_EQ(last[1].name, (n - 1) % 3 == 0 ? "button_click" : "fast_whoosh");
    // Holds only while no frame follows the last start. The loop runs a frame after each i
    // divisible by 1000, so n - 1, which is 3k + 6, must not be such a multiple; mind this when
    // changing kRecentSounds.
    EXPECT_EQ(last[1].frame, g.frame_count());
    EXPECT_TRUE(g.sounds_since(n).empty());
}

// Events likewise: counted by type and by type and value for ever (what `event TYPE "VALUE"`
// reads), the latest kept whole for the dump.
TEST_F(EngineTest, EventsAreCountedAndOnlyTheLatestKept) {
    const long n = static_cast<long>(Game::kRecentEvents) * 2 + 5;
    for (long i = 0; i < n; ++i) {
        // Multiples of 4 are even, so only open_url ever carries the value a. With n = 205 there
        // are 103 open_url, 52 with a and 51 with b, and 102 achievement, all with b.
        g.record_event(i % 2 == 0 ? "open_url" : "achievement", i % 4 == 0 ? "a" : "b");
        if (i % 1000 == 0) g.frame();
    }
    EXPECT_EQ(g.event_total(), n);
    EXPECT_EQ(g.event_count("open_url"), (n + 1) / 2);
    EXPECT_EQ(g.event_count("achievement"), n / 2);
    EXPECT_EQ(g.event_count("open_url", "a"), (n + 3) / 4);
    EXPECT_EQ(g.event_count("open_url", "b"), (n + 1) / 2 - (n + 3) / 4);
    EXPECT_EQ(g.event_count("achievement", "a"), 0);
    EXPECT_EQ(g.event_count("quit"), 0);
    EXPECT_EQ(g.events_since(0).size(), Game::kRecentEvents);
    const auto last = g.events_since(n - 2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].type, (n - 2) % 2 == 0 ? "open_url" : "achievement");
    EXPECT_EQ(last[1].type, (n - 1) % 2 == 0 ? "open_url" : "achievement");
    EXPECT_EQ(last[1].value, (n - 1) % 4 == 0 ? "a" : "b");
    EXPECT_EQ(last[1].frame, g.frame_count());
    EXPECT_TRUE(g.events_since(n).empty());
}

TEST(FadeFrame, ClampedAndUnclampedStepsReachTheirEnds) {
    struct E : Element { const char* kind() const override { return "e"; } } e;
    struct Case { FadeSteps steps; int frames_in; };
    // Steps of 0.14 need eight frames: seven give 0.98, and the eighth is clamped from 1.12 to 1.
    // With full at 0.25, steps of 0.1 take three, clamped from 0.3. The unclamped 0.2 reaches 1 in
    // five.
    for (const Case& c : {Case{{1, 0.14, 0.14, true}, 8}, Case{{1, 0.2, 0.2, false}, 5},
                          Case{{0.25, 0.1, 0.05, true}, 3}, Case{{1, 0.125, 0.125, true}, 8}}) {
        Fade fade{c.steps};
        int n = 0;
        while (fade.mode == 1 && n < 100) { fade.frame(e); ++n; }
        EXPECT_EQ(n, c.frames_in) << c.steps.in;
        EXPECT_TRUE(level_is(fade.level, c.steps.full));
    }
}

TEST(Fade, ReportsArrivalOnceAndRemovesItsOwnerAtZero) {
    test::HeadlessGame h("fade");
    struct E : Element { const char* kind() const override { return "e"; } };
    auto* e = h.game->create<E>(0, 0);
    using Ev = Fade::Event;
    Fade fade{{1, 0.25, 0.5, true}};
    std::vector<Ev> in;
    for (int i = 0; i < 6; ++i) in.push_back(fade.frame(*e));
    EXPECT_EQ(in, (std::vector<Ev>{Ev::none, Ev::none, Ev::none, Ev::arrived, Ev::none, Ev::none}));
    EXPECT_EQ(fade.mode, Fade::kRest);
    fade.fade_out();
    // Falls by 0.5 a frame, from 1 to 0.5 and then to 0, where the fade destroys the element
    // handed to it. Reading e afterwards works because no game frame runs here to free it.
    EXPECT_EQ(fade.frame(*e), Ev::none);
    EXPECT_FALSE(e->dead());
    EXPECT_EQ(fade.frame(*e), Ev::removed);
    EXPECT_TRUE(e->dead());
}

TEST(Fade, ListsItsFieldsUnderTheNamesScriptsUse) {
    auto has = [](Fade& f, const char* name) { FieldAccess a(name); f.fields(a); return a.kind != FieldAccess::Kind::None; };
    Fade plain{}, level_only{{}, 0, Fade::kIn, kLevelOnly}, speed{{1, 0.2, 0.2, false}, 1, Fade::kOut, kWithSpeed};
    EXPECT_TRUE(has(plain, "animation_var") && has(plain, "animation_mode"));
    EXPECT_FALSE(has(plain, "animation_speed"));
    EXPECT_TRUE(has(level_only, "animation_var"));
    EXPECT_FALSE(has(level_only, "animation_mode"));
    // Set by a script, the speed is the step both ways.
    FieldAccess a("animation_speed");
    speed.fields(a);
    // The fields call has bound a to the field, so this writes into speed itself. With the old
    // step of 0.2 one fall would leave the level at 0.8.
    a.set_number(0.5);
    speed.fall();
    EXPECT_DOUBLE_EQ(speed.level, 0.5);
}

// A kind that another screen brings is steered by field name; a name it does not have is a
// fault in the steering kind, which a debug build stops at with both names.
TEST(FieldsByName, AnUnknownNameStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "a release build reads the default and writes nothing";
#else
    test::HeadlessGame h("fields");
    auto* b = h.game->create<TestButton>(0, 0);
    // A known name is tried first, so the deaths below come from the unknown names and not from
    // the element. EXPECT_DEATH runs its statement in a child process, which leaves b as it was.
    set_field(b, "active", 1);
    EXPECT_EQ(get_field(b, "active"), 1);
    EXPECT_DEATH(set_field(b, "fade_out_speed", 0.1), "test_button has no field fade_out_speed");
    EXPECT_DEATH(get_field(b, "blinkin"), "test_button has no field blinkin");
    EXPECT_EQ(get_field(nullptr, "anything", 5), 5);   // no element: nothing to steer
#endif
}

TEST(RandomSource, RangeIsUniformWithBothEndsIncluded) {
    Random r;
    r.seed(42);
    std::map<long, int> seen;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) seen[r.range(0, 5)]++;
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 5);
    // Each value is due 10000 times, give or take 500. The standard deviation is about 91, so a
    // uniform source stays well within that, and the fixed seed repeats the same draws.
    for (auto& [v, n] : seen) EXPECT_NEAR(n, draws / 6.0, draws / 6.0 * 0.05) << v;
    EXPECT_EQ(r.range(7, 7), 7);
    EXPECT_EQ(r.range(7, 3), 7);   // an empty range gives its lower end
}

TEST(RandomSource, TheSameSeedDrawsTheSameNumbers) {
    Random a, b;
    a.seed(99);
    b.seed(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

} // namespace
} // namespace vel
