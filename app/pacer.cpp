#include "app/pacer.hpp"

#include <algorithm>
#include <cmath>

namespace vel {

namespace {
// How far a display may be from a whole ratio to 60 steps a second and still be paced on it.
constexpr double kSnap = 0.06;
}

Pacer::Pacer(double reported_hz) {
    if (reported_hz > 0) lock(reported_hz);
}

void Pacer::lock(double hz) {
    rate_ = hz;
    const double steps_per_refresh = kStepsPerSecond / hz;
    const double k = std::round(steps_per_refresh), m = std::round(1 / steps_per_refresh);
    if (k >= 1 && std::abs(steps_per_refresh - k) <= kSnap * k)
        paced_ = static_cast<int>(kStepsPerSecond / k);        // whole steps a refresh: 60, 30, 20
    else if (m >= 2 && std::abs(1 / steps_per_refresh - m) <= kSnap * m)
        paced_ = static_cast<int>(kStepsPerSecond * m);        // a step every m refreshes: 120, 180, 240
    else
        paced_ = std::max(1, static_cast<int>(std::lround(hz)));
}

int Pacer::presented(double t) {
    early_ = false;
    if (!have_last_) {
        have_last_ = true;
        last_ = t;
        if (!known()) return -1;
        owed_ += kStepsPerSecond;
        const int steps = static_cast<int>(owed_ / paced_);
        owed_ %= paced_;
        return steps;
    }
    const double dt = t - last_;
    if (!known()) {
        last_ = t;
        if (given_up_) return -1;
        intervals_.push_back(dt);
        if (static_cast<int>(intervals_.size()) < kPresentsMeasured) return -1;
        // Presents that wait for the display come back one refresh apart, give or take the
        // system's timer; presents that do not wait come back at once or at random.
        std::vector<double> sorted = intervals_;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        int steady = 0;
        for (double d : intervals_) steady += std::abs(d - median) <= 0.2 * median;
        if (median > 0.004 && median < 0.05 && steady * 10 >= static_cast<int>(intervals_.size()) * 8)
            lock(1 / median);
        else
            given_up_ = true;
        intervals_.clear();
        return -1;
    }
    // The refreshes this present stands for. A present that waited for the display is one
    // refresh, or more when the frame took too long and missed some. One that came back at
    // once counts as one too (a virtual display's uneven beat, a third buffer filling), but
    // when presents keep coming back at once they are not waiting for the display at all,
    // and then the time that passes decides.
    const double r = dt * rate_;
    long refreshes;
    if (r >= 0.5) {
        quick_ = 0;
        refreshes = std::max(1L, std::lround(r));
    } else if (++quick_ == 1) {
        refreshes = 1;
        unpaced_ = 0;
    } else {
        unpaced_ += r;
        refreshes = static_cast<long>(unpaced_);
        unpaced_ -= static_cast<double>(refreshes);
        if (refreshes < 1) {
            early_ = true;
            last_ = t;
            return 0;
        }
    }
    last_ = t;
    owed_ += refreshes * kStepsPerSecond;
    long steps = owed_ / paced_;
    owed_ %= paced_;
    if (steps > kMaxSteps) {
        steps = kMaxSteps;
        owed_ = 0;
    }
    return static_cast<int>(steps);
}

} // namespace vel
