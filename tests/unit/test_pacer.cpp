// Pacing by the display: the steps run before each present, for displays of every common
// rate, a virtual display's uneven beat, missed refreshes, stalls and presents that do not
// wait for the display at all.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "app/pacer.hpp"

namespace vel {
namespace {

// Presents at the times `interval(i)` apart; the steps the pacer asks for after each, with
// -1 while it does not know the pace.
std::vector<int> run(double reported_hz, int presents, const std::function<double(int)>& interval) {
    Pacer p(reported_hz);
    std::vector<int> steps;
    double t = 10;
    for (int i = 0; i < presents; ++i) {
        steps.push_back(p.presented(t));
        t += interval(i);
    }
    return steps;
}

TEST(Pacer, EveryRefreshOfASixtyHertzDisplayShowsOneNewStep) {
    for (double hz : {60.0, 59.94, 60.05, 61.0}) {
        const auto steps = run(hz, 100000, [&](int) { return 1 / hz; });
        for (size_t i = 0; i < steps.size(); ++i) ASSERT_EQ(steps[i], 1) << hz << " Hz, present " << i;
    }
}

TEST(Pacer, FasterAndSlowerDisplaysShowEachStepEvenly) {
    struct Case { double hz; int steps, refreshes; };   // so many steps in so many refreshes
    const Case cases[] = {{120, 1, 2}, {119.88, 1, 2}, {240, 1, 4}, {30, 2, 1}, {75, 4, 5}, {90, 2, 3}, {144, 5, 12}, {50, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const auto steps = run(c.hz, 1200, [&](int) { return 1 / c.hz; });
        // Over every window of whole cycles, exactly its share; no refresh ever brings more
        // than one step more than another (no step shown twice as long as its neighbours
        // where the ratio allows).
        for (size_t at = 0; at + c.refreshes <= steps.size(); at += c.refreshes) {
            int n = 0, lo = 100, hi = -1;
            for (int i = 0; i < c.refreshes; ++i) {
                n += steps[at + i];
                lo = std::min(lo, steps[at + i]);
                hi = std::max(hi, steps[at + i]);
            }
            ASSERT_EQ(n, c.steps) << "refreshes " << at << " on";
            ASSERT_LE(hi - lo, 1);
        }
        if (c.refreshes > 1 && c.steps == 1) {   // each step shown for exactly that many refreshes
            const size_t r = static_cast<size_t>(c.refreshes);
            for (size_t i = 0; i < steps.size(); ++i) ASSERT_EQ(steps[i], i % r == r - 1 ? 1 : 0) << i;
        }
    }
}

TEST(Pacer, AVirtualDisplaysUnevenBeatIsMeasuredAndPacedOneStepAPresent) {
    // A virtual display that tells no rate, whose presents come back about 16 ms apart on a
    // millisecond timer, now and then one after 2 ms and the next after 15.
    const auto beat = [](int i) { return i % 37 == 5 ? 0.0021 : i % 37 == 6 ? 0.015 : (i % 3 == 0 ? 0.015 : i % 3 == 1 ? 0.016 : 0.017); };
    Pacer p(0);
    double t = 0;
    int unknown = 0;
    for (int i = 0; i < 3000; ++i) {
        const int s = p.presented(t);
        t += beat(i);
        if (s < 0) {
            ++unknown;
            continue;
        }
        ASSERT_EQ(s, 1) << "present " << i;
    }
    EXPECT_EQ(unknown, Pacer::kPresentsMeasured + 1) << "the first presents, measured on the clock";
    EXPECT_TRUE(p.known());
    EXPECT_EQ(p.paced_rate(), 60);
    EXPECT_NEAR(p.rate(), 62.5, 1.5);
}

TEST(Pacer, MissedRefreshesAreCaughtUpAndAStallIsLetGo) {
    auto steps = run(60, 10, [](int i) { return i == 4 ? 2.0 / 60 : i == 6 ? 3.0 / 60 : 1.0 / 60; });
    EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 1, 2, 1, 3, 1, 1}));
    steps = run(120, 6, [](int i) { return i == 2 ? 1.0 : 1.0 / 120; });
    EXPECT_EQ(steps[3], Pacer::kMaxSteps) << "after a second's stall, a few steps, not sixty";
    EXPECT_EQ(steps[4] + steps[5], 1) << "and on at the display's pace";
}

TEST(Pacer, PresentsThatDoNotWaitForTheDisplay) {
    // Known rate, but presents come back at once (a hidden window): the time decides, and
    // the window is told not to spin.
    Pacer p(60);
    double t = 0;
    int steps = 0, early = 0;
    for (int i = 0; i < 60000; ++i) {   // a millisecond apart: one minute
        steps += std::max(0, p.presented(t));
        early += p.early();
        t += 0.001;
    }
    EXPECT_NEAR(steps, 60 * 60, 2);
    EXPECT_GT(early, 50000);
    // Unknown rate and presents that do not wait: the pace stays unknown, the clock decides.
    const auto measured = run(0, 200, [](int i) { return i % 2 ? 0.0002 : 0.0031; });
    for (int s : measured) EXPECT_EQ(s, -1);
    Pacer q(0);
    for (int i = 0; i < 100; ++i) q.presented(i * 0.0005);
    EXPECT_FALSE(q.known());
    EXPECT_FALSE(q.measuring());
}

} // namespace
} // namespace vel
