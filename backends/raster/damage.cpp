#include "backends/raster/damage.hpp"

#include <algorithm>

namespace vel {

namespace {

// Beyond this many pairs of calls between the lists' common start and end, they are not
// matched one by one: every call there counts as changed.
constexpr size_t kMostPairs = 96 * 96;

// Beyond this many boxes the damage is drawn as the one box that holds them all.
constexpr size_t kMostBoxes = 24;

// Joins the boxes that meet until none do: pass after pass, since a box grown by a later one
// may come to meet one already passed. True if any were joined.
bool join_meeting(std::vector<Box>& boxes) {
    bool any = false;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t k = i + 1; k < boxes.size();) {
                if (boxes[i].meets(boxes[k])) {
                    boxes[i] = joined(boxes[i], boxes[k]);
                    boxes[k] = boxes.back();
                    boxes.pop_back();
                    again = any = true;
                } else {
                    ++k;
                }
            }
        }
    }
    return any;
}

} // namespace

std::vector<Box> damage_between(const std::vector<DrawnCall>& before, const std::vector<DrawnCall>& now,
                                const Box& port) {
    const size_t n = before.size(), m = now.size();
    size_t head = 0;
    while (head < n && head < m && before[head] == now[head]) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == now[m - 1 - tail]) ++tail;
    // Between the common start and end, the longest run of calls the two lists share in order.
    const size_t a = n - head - tail, b = m - head - tail;
    std::vector<bool> kept_before(a, false), kept_now(b, false);
    if (a > 0 && b > 0 && a * b <= kMostPairs) {
        std::vector<unsigned short> len((a + 1) * (b + 1), 0);   // len[i][j]: of before[i..] and now[j..]
        const auto at = [&](size_t i, size_t j) -> unsigned short& { return len[i * (b + 1) + j]; };
        for (size_t i = a; i-- > 0;)
            for (size_t j = b; j-- > 0;)
                at(i, j) = before[head + i] == now[head + j] ? static_cast<unsigned short>(at(i + 1, j + 1) + 1)
                                                             : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < a && j < b;) {
            if (before[head + i] == now[head + j]) {
                kept_before[i++] = true;
                kept_now[j++] = true;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    std::vector<Box> damage;
    const auto add = [&](const Box& b) {
        const Box seen = clipped(b, port);
        if (!seen.empty()) damage.push_back(seen);
    };
    for (size_t i = 0; i < a; ++i)
        if (!kept_before[i]) add(before[head + i].box);
    for (size_t j = 0; j < b; ++j)
        if (!kept_now[j]) add(now[head + j].box);
    return damage;
}

void settle_damage(std::vector<Box>& damage, const std::vector<Box>& whole, const Box& port) {
    for (Box& d : damage) d = clipped(d, port);
    damage.erase(std::remove_if(damage.begin(), damage.end(), [](const Box& d) { return d.empty(); }), damage.end());
    for (bool grown = true; grown;) {
        join_meeting(damage);
        if (damage.size() > kMostBoxes) {
            Box all = damage[0];
            for (const Box& d : damage) all = joined(all, d);
            damage.assign(1, all);
        }
        grown = false;
        for (const Box& w : whole) {
            const Box seen = clipped(w, port);
            if (seen.empty()) continue;
            for (Box& d : damage)
                if (d.meets(seen) && !d.holds(seen)) {
                    d = joined(d, seen);
                    grown = true;
                }
        }
    }
}

} // namespace vel
