#pragma once
// The game runs in fixed steps of 1/60 s. With vsync the window presents once per refresh of
// the display, and the pacer says how many steps to run before each present, counting
// refreshes rather than reading a clock: at 60 Hz every refresh shows exactly one new step,
// at 120 Hz every step is shown for exactly two refreshes, at 30 Hz each refresh brings two,
// and at a rate with no whole ratio to 60 (75, 90, 144 Hz) the steps spread as evenly as the
// refreshes allow. A display within a few per cent of such a ratio (59.94 Hz, a virtual
// display's 62.5) is paced as if exactly on it: one step a refresh, never a repeated frame.
//
// The rate comes from the system, or, where the system does not say, from the first presents:
// when they wait for refreshes at a steady interval, that interval is the display's. When
// neither tells a rate, the pace is unknown and the window keeps its own clock.
#include <vector>

namespace vel {

class Pacer {
public:
    static constexpr int kStepsPerSecond = 60;
    static constexpr int kMaxSteps = 4;          // caught up after a stall, the rest let go
    static constexpr int kPresentsMeasured = 20;

    explicit Pacer(double reported_hz);

    // After each present, the time it returned, in seconds on a monotonic clock. Returns the
    // steps to run before the next present, or -1 while the pace is not known (then the
    // window's clock decides).
    int presented(double t);

    bool known() const { return rate_ > 0; }
    bool measuring() const { return rate_ <= 0 && !given_up_; }
    double rate() const { return rate_; }        // the display's refreshes a second, 0 unknown
    int paced_rate() const { return paced_; }    // the rate the steps are counted against
    // The last present came back before a refresh had passed (vsync not waiting, a hidden
    // window): nothing new is due, and the window should not spin.
    bool early() const { return early_; }

private:
    void lock(double hz);
    double rate_ = 0;
    int paced_ = 0;
    bool given_up_ = false;
    bool have_last_ = false;
    bool early_ = false;
    double last_ = 0;
    long owed_ = 0;        // steps owed, in 1/paced_ of a step
    int quick_ = 0;        // presents in a row that came back before half a refresh
    double unpaced_ = 0;   // refreshes' worth of time while presents do not wait
    std::vector<double> intervals_;
};

} // namespace vel
