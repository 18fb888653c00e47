#include "backends/raster/fold.hpp"

#include <algorithm>
#include <optional>

namespace vel {

namespace {

// The frame begins with its last opaque fill over the whole target: what lies under it is
// never seen, and it becomes the clear.
void start_at_last_opaque_cover(FramePlan& plan, const Box& port) {
    for (size_t i = plan.calls.size(); i-- > 0;) {
        const DrawCall& c = plan.calls[i];
        if (c.opaque() && c.box.holds(port)) {
            plan.ground = c.color;
            plan.calls.erase(plan.calls.begin(), plan.calls.begin() + static_cast<long>(i) + 1);
            return;
        }
    }
}

// Translucent fills over one flat colour become opaque fills of the colour they make of it.
void make_opaque_over_flat(FramePlan& plan, MixFn mix) {
    for (size_t i = 0; i < plan.calls.size(); ++i) {
        DrawCall& c = plan.calls[i];
        if (c.kind != DrawCall::Kind::fill || c.alpha == 255) continue;
        if (const auto under = flat_colour_under(plan, i, c.box)) {
            c.color = mix(*under, c.color, c.alpha);
            c.alpha = 255;
        }
    }
}

// Folds the translucent cover at `at` into what lies beneath it. The boxes of everything
// beneath that is not an opaque fill are joined where they meet into patches that meet no
// other; within a patch the drawing is done again as it was (the clear's colour, then every
// call that reaches into it, fills held to the patch) and the cover blended over it. False,
// with the plan unchanged, when the patches would cost more than the cover does.
bool fold_cover(FramePlan& plan, size_t at, const Box& port, MixFn mix) {
    const DrawCall cover = plan.calls[at];
    std::vector<Box> patches;
    for (size_t j = 0; j < at; ++j) {
        const DrawCall& c = plan.calls[j];
        if (c.opaque()) continue;
        Box b = clipped(c.box, port);
        for (size_t k = 0; k < patches.size();) {
            if (patches[k].meets(b)) {
                b = joined(b, patches[k]);
                patches[k] = patches.back();
                patches.pop_back();
                k = 0;   // the grown patch may now meet one already passed
            } else {
                ++k;
            }
        }
        if (!b.empty()) patches.push_back(b);
    }
    long long area = 0;
    for (const Box& p : patches) area += p.area();
    // A patch is filled, redrawn and blended: worth it while the blend covers less than three
    // quarters of the frame.
    if (area * 4 > port.area() * 3) return false;

    std::vector<DrawCall> out;
    out.reserve(plan.calls.size() + patches.size() * 4);
    for (size_t j = 0; j < at; ++j) {
        const DrawCall& c = plan.calls[j];
        if (!c.opaque()) continue;
        const bool redrawn = std::any_of(patches.begin(), patches.end(), [&](const Box& p) { return p.holds(c.box); });
        if (redrawn) continue;
        DrawCall f = c;
        f.color = mix(c.color, cover.color, cover.alpha);
        out.push_back(f);
    }
    for (const Box& p : patches) {
        out.push_back({DrawCall::Kind::fill, p, plan.ground, 255, -1});
        for (size_t j = 0; j < at; ++j) {
            const DrawCall& c = plan.calls[j];
            if (!c.box.meets(p)) continue;
            DrawCall again = c;
            if (c.kind == DrawCall::Kind::fill) again.box = clipped(c.box, p);
            out.push_back(again);
        }
        out.push_back({DrawCall::Kind::fill, p, cover.color, cover.alpha, -1});
    }
    out.insert(out.end(), plan.calls.begin() + static_cast<long>(at) + 1, plan.calls.end());
    plan.ground = mix(plan.ground, cover.color, cover.alpha);
    plan.calls = std::move(out);
    return true;
}

} // namespace

std::optional<Color> flat_colour_under(const FramePlan& plan, size_t i, const Box& box) {
    for (size_t j = i; j-- > 0;) {
        const DrawCall& c = plan.calls[j];
        if (!c.box.meets(box)) continue;
        if (c.opaque() && c.box.holds(box)) return c.color;
        return std::nullopt;
    }
    return plan.ground;
}

Color software_mix(Color under, Color over, std::uint8_t alpha) {
    const unsigned a = alpha, na = 255 - a;
    return {static_cast<std::uint8_t>(over.r * a / 255 + under.r * na / 255),
            static_cast<std::uint8_t>(over.g * a / 255 + under.g * na / 255),
            static_cast<std::uint8_t>(over.b * a / 255 + under.b * na / 255)};
}

void fold_plan(FramePlan& plan, int w, int h, MixFn mix) {
    const Box port{0, 0, w, h};
    auto& calls = plan.calls;
    for (DrawCall& c : calls)
        if (c.kind == DrawCall::Kind::fill) c.box = clipped(c.box, port);
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const DrawCall& c) { return c.box.empty() || !c.box.meets(port); }),
                calls.end());
    for (;;) {
        start_at_last_opaque_cover(plan, port);
        make_opaque_over_flat(plan, mix);
        start_at_last_opaque_cover(plan, port);
        size_t at = 0;
        while (at < calls.size() && !(calls[at].kind == DrawCall::Kind::fill && calls[at].box.holds(port))) ++at;
        if (at == calls.size() || !fold_cover(plan, at, port, mix)) return;
    }
}

namespace {
// `pieces` less the box `b`: each piece that meets it cut into the (at most four) bands of it
// beside the box.
void cut_out(std::vector<Box>& pieces, const Box& b) {
    std::vector<Box> out;
    out.reserve(pieces.size() + 4);
    for (const Box& p : pieces) {
        if (!p.meets(b)) {
            out.push_back(p);
            continue;
        }
        const int y1 = std::max(p.y1, b.y1), y2 = std::min(p.y2, b.y2);
        const Box bands[4] = {{p.x1, p.y1, p.x2, y1}, {p.x1, y2, p.x2, p.y2}, {p.x1, y1, b.x1, y2}, {b.x2, y1, p.x2, y2}};
        for (const Box& band : bands) {
            const Box kept = clipped(band, p);
            if (!kept.empty()) out.push_back(kept);
        }
    }
    pieces = std::move(out);
}
} // namespace

void leave_out_what_is_covered(FramePlan& plan, int w, int h) {
    // A fill call costs the renderer about as much as filling 2,500 pixels: a cut is made where
    // it saves three times that for each fill it adds.
    constexpr long long kWorth = 8192;
    constexpr size_t kMostPieces = 12;
    const Box port{0, 0, w, h};
    auto& calls = plan.calls;
    // What is left of `whole` once the opaque calls from `first` on have set their boxes again,
    // a box cut out only where that saves enough pixels for the fills it adds.
    const auto sets_again = [](const DrawCall& c) { return c.opaque() || (c.kind == DrawCall::Kind::copy && c.covers); };
    std::vector<Box> pieces, cut;
    const auto pieces_of = [&](const Box& whole, size_t first) {
        pieces.assign(1, whole);
        for (size_t j = first; j < calls.size(); ++j) {
            const DrawCall& c = calls[j];
            if (!c.box.meets(whole) || !sets_again(c)) continue;
            const Box b = clipped(c.box, port);
            long long saved = 0;
            long long more = 0;
            for (const Box& p : pieces) {
                if (!p.meets(b)) continue;
                const Box inner = clipped(p, b);
                saved += inner.area();
                more += (p.y1 < inner.y1) + (inner.y2 < p.y2) + (p.x1 < inner.x1) + (inner.x2 < p.x2) - 1;
            }
            if (saved == 0 || (more > 0 && saved < kWorth * more) ||
                static_cast<long long>(pieces.size()) + more > static_cast<long long>(kMostPieces))
                continue;
            cut = pieces;
            cut_out(cut, b);
            pieces.swap(cut);
        }
        return pieces;
    };
    std::vector<std::pair<size_t, Box>> setters;   // the opaque calls, held to the target
    for (size_t j = 0; j < calls.size(); ++j)
        if (sets_again(calls[j])) setters.emplace_back(j, clipped(calls[j].box, port));
    std::vector<DrawCall> out;
    out.reserve(calls.size() + 16);
    const std::vector<Box> ground = pieces_of(port, 0);   // a copy: `pieces` is used again
    if (ground.size() != 1 || !(ground[0].holds(port))) {
        plan.clear = false;
        for (const Box& p : ground) out.push_back({DrawCall::Kind::fill, p, plan.ground, 255, -1, false});
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        const DrawCall& c = calls[i];
        if (!c.opaque()) {
            // A blend or a copy all of whose pixels a later opaque call sets again is not drawn.
            const Box seen = clipped(c.box, port);
            bool hidden = false;
            for (const auto& [at, box] : setters)
                if (at > i && box.holds(seen)) {
                    hidden = true;
                    break;
                }
            if (!hidden) out.push_back(c);
            continue;
        }
        for (const Box& p : pieces_of(c.box, i + 1)) {
            DrawCall piece = c;
            piece.box = p;
            out.push_back(piece);
        }
    }
    calls = std::move(out);
}

} // namespace vel
