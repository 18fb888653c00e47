#include "core/palette.hpp"

#include <cmath>
#include "engine/game.hpp"
#include "engine/save_file.hpp"

namespace vel {

namespace {
struct Scheme { int id; Color c; int def; const char* key; };
const Scheme kSchemes[] = {
    {1, {235, 137, 33}, 1, "color_scheme1"},   {2, {46, 47, 47}, 1, "color_scheme2"},
    {3, {170, 17, 17}, 2, "color_scheme3"},    {4, {20, 73, 85}, 1, "color_scheme4"},
    {5, {19, 120, 121}, 1, "color_scheme5"},   {7, {60, 109, 213}, 2, "color_scheme7"},
    {8, {66, 131, 91}, 2, "color_scheme8"},    {9, {242, 117, 79}, 2, "color_scheme9"},
    {10, {0, 114, 0}, 2, "color_scheme10"},    {11, {194, 94, 49}, 2, "color_scheme11"},
    {12, {129, 81, 130}, 2, "color_scheme12"}, {13, {0, 0, 0}, 2, "color_scheme13"},
};
const Scheme* find(double id) {
    for (const auto& s : kSchemes) if (static_cast<double>(s.id) == id) return &s;
    return nullptr;
}
}

bool scheme_color(double id, Color& out) {
    const Scheme* s = find(id);
    if (!s) return false;
    out = s->c;
    return true;
}

bool scheme_exists(double id) { return find(id) != nullptr; }
int scheme_default_state(int id) { const Scheme* s = find(id); return s ? s->def : 2; }
const char* scheme_key(int id) { const Scheme* s = find(id); return s ? s->key : ""; }

void do_colors(Game& g) {
    Color c;
    if (scheme_color(g.st.pallete, c)) g.draw.set_color(c);   // an unknown id leaves the colour as it was
}

void pick_new_color(Game& g, double new_color) {
    Color c;
    if (scheme_color(new_color, c)) g.draw.set_color(c);
}

double choose_new_color(Game& g) {
    int on[kSchemeSlots];
    int k = 0;
    for (int id = 1; id <= 13; ++id) {
        if (id == 6) continue;
        if (g.st.color_scheme[id] == 1) on[k++] = id;
    }
    double chosen;
    if (k == 0) {
        // Nothing is switched on (only a hand-edited file can say so): keep what is in use,
        // or the first scheme, rather than pick from an empty list.
        chosen = scheme_exists(g.st.pallete) ? g.st.pallete : 1;
    } else {
        // Entry max(1, r) of r in 0..k: the lowest switched-on id is twice as likely.
        long r = g.rng.range(0, k);
        chosen = on[std::max(1L, r) - 1];
    }
    g.save().write("score_section", "last_color", chosen);
    return chosen;
}

double choose_different_color(Game& g) {
    double c = choose_new_color(g);
    // Bounded: with two or more schemes on, a different one comes up within a few tries;
    // the bound only matters for a file whose states and count disagree.
    for (int tries = 0; c == g.st.pallete && g.st.color_number != 1 && tries < 1000; ++tries)
        c = choose_new_color(g);
    return c;
}

double scheme_state(int id, double stored) {
    if (scheme_default_state(id) == 1) return stored == 1 ? 1 : 0;
    return stored == 0 || stored == 1 ? stored : 2;
}

void do_color_schemes(Game& g) {
    static const int order[] = {13, 1, 2, 4, 5, 3, 7, 8, 9, 10, 11, 12};
    auto s = g.save().open();
    for (int id : order)
        g.st.color_scheme[id] = scheme_state(id, s.read("color_section", scheme_key(id), scheme_default_state(id)));
    s.close();
    int n = 0;
    for (int id = 1; id <= 13; ++id) if (id != 6 && g.st.color_scheme[id] == 1) ++n;
    g.st.color_number = n;
}

} // namespace vel
