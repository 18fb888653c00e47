// The focus of the keyboard and the gamepad: which element Space, Enter and the gamepad's A
// press, how the arrows, Tab and the d-pad move it, and what may take it.
//
// The focus is always on an element that can take it now, or on nothing. A screen's first
// focus (the highest `focus_rank` that can take it) takes the focus when it comes, so GO,
// STOP, NEXT and RESTART have it as each appears; when the focused element can no longer take
// it (it fades out, locks or goes), the focus goes back to the first focus. While an overlay or
// a way off exists (a `focus_layer`), only what is drawn in front of it can take the focus: an
// overlay that takes its own press takes the focus itself. When the overlay goes, the focus
// goes back to the element that had it when the overlay came, if that one can take it still
// (the button that opened the help or a list has it again); else to the first focus.
#include <algorithm>
#include <cmath>
#include "engine/game.hpp"

namespace vel {

namespace {
// What holds a pressed element: a key (its number), or a gamepad button from here on.
constexpr int kPadSource = 100;

double centre_x(const Element* e) { return e->x + e->w * 0.5; }
double centre_y(const Element* e) { return e->y + e->h * 0.5; }

// Reading order: rows from the top, each from the left. Elements whose centres lie within
// half a height of a row's first one stand in that row.
void reading_order(std::vector<Element*>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Element* a, const Element* b) { return centre_y(a) < centre_y(b); });
    for (size_t row = 0; row < v.size();) {
        const double top = centre_y(v[row]);
        const double reach = std::max(20.0, v[row]->h * 0.5);
        size_t end = row + 1;
        while (end < v.size() && centre_y(v[end]) - top <= reach) ++end;
        std::stable_sort(v.begin() + static_cast<long>(row), v.begin() + static_cast<long>(end),
                         [](const Element* a, const Element* b) { return centre_x(a) < centre_x(b); });
        row = end;
    }
}
} // namespace

Element* Game::by_serial(long serial) const {
    if (serial == 0) return nullptr;
    for (auto& e : elements_)
        if (e->serial_ == serial) return e->dead() ? nullptr : e.get();
    return nullptr;
}

int Game::focus_index() const {
    const Element* f = focus();
    if (!f) return -1;
    int index = 0;
    for (auto& e : elements_) {
        if (e.get() == f) return index;
        if (!e->dead() && std::string(e->kind()) == f->kind()) ++index;
    }
    return -1;
}

Element* Game::front_layer() const {
    // Larger depths are further back; of two at one depth the later is drawn in front.
    Element* front = nullptr;
    for (auto& e : elements_)
        if (!e->dead() && e->focus_layer() && (!front || e->depth() <= front->depth())) front = e.get();
    return front;
}

bool Game::focus_candidate(const Element* e, const Element* layer) const {
    if (e->dead() || !e->focusable()) return false;
    return !layer || e == layer || e->depth() < layer->depth();
}

void Game::set_focus(Element* e) {
    const long serial = e ? e->serial_ : 0;
    if (held_ != 0 && held_ != serial) {
        // Moved off while held: the element springs back, as under a finger that slides off.
        Element* held = by_serial(held_);
        held_ = 0;
        if (held) held->on_focus_cancel();
    }
    focus_ = serial;
}

void Game::refresh_focus() {
    const Element* layer = front_layer();
    const long restore = follow_layers(layer);
    Element* first = nullptr;
    for (auto& e : elements_) {
        const int rank = e->dead() ? 0 : e->focus_rank();
        if (rank > 0 && focus_candidate(e.get(), layer) && (!first || rank > first->focus_rank())) first = e.get();
    }
    const long first_serial = first ? first->serial_ : 0;
    if (first_serial != first_focus_) {
        first_focus_ = first_serial;
        if (first) set_focus(first);
    }
    // The overlay that went gives the focus back to what had it when the overlay came.
    if (Element* back = by_serial(restore); back && focus_candidate(back, layer)) set_focus(back);
    const Element* now = by_serial(focus_);
    if (!now || !focus_candidate(now, layer)) set_focus(first);
}

long Game::follow_layers(const Element* layer) {
    const long serial = layer ? layer->serial_ : 0;
    if (serial == front_layer_) return 0;
    front_layer_ = serial;
    // The layers that went, newest first: what had the focus before the oldest of them came
    // is what has it back.
    long restore = 0;
    bool went = false;
    while (!layers_.empty()) {
        const Element* top = by_serial(layers_.back().layer);
        if (top && top->focus_layer()) break;
        restore = layers_.back().focus_beneath;
        went = true;
        layers_.pop_back();
    }
    const bool known = std::any_of(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.layer == serial; });
    if (layer && !known) {
        // A layer that comes as another goes stands where the one that went stood.
        layers_.push_back({serial, went ? restore : focus_});
        return 0;
    }
    return restore;
}

void Game::pointer_used() {
    // The frame goes, and the focus goes back to the first focus: where the keys left it means
    // nothing to a player now on the pointer, and a key pressed later, the frame unseen, must
    // not press a corner icon the arrows once went to.
    focus_shown_ = false;
    for (Layer& l : layers_) l.focus_beneath = 0;
    set_focus(nullptr);
    refresh_focus();
}

void Game::focus_press(int source) {
    refresh_focus();
    Element* e = focus();
    // One hold at a time: a second key, or a key on what the finger holds, presses nothing.
    if (held_ != 0) return;
    if (!e) {
        const Element* layer = front_layer();
        const size_t count = elements_.size();
        for (size_t i = 0; i < count && i < elements_.size(); ++i) {
            Element* each = elements_[i].get();
            if (!each->dead() && (!layer || each == layer || each->depth() < layer->depth())) each->on_unfocused_press();
        }
        return;
    }
    const long serial = e->serial_;
    if (e->on_focus_press() && by_serial(serial)) {
        held_ = serial;
        held_by_ = source;
    }
}

void Game::focus_release(int source) {
    if (held_ == 0 || held_by_ != source) return;
    Element* e = by_serial(held_);
    held_ = 0;
    if (e) e->on_focus_release();
}

void Game::navigate(Nav n) {
    refresh_focus();
    const Element* layer = front_layer();
    // A screen may take a move for itself (the campaign map's chain), unless it lies beneath
    // an overlay or a way off.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count && i < elements_.size(); ++i) {
        Element* e = elements_[i].get();
        if (e->dead() || (layer && e != layer && e->depth() >= layer->depth())) continue;
        if (e->on_nav(n)) return;
    }
    move_focus(n);
}

void Game::move_focus(Nav n) {
    const Element* layer = front_layer();
    std::vector<Element*>& c = focus_scratch_;
    c.clear();
    for (auto& e : elements_)
        if (focus_candidate(e.get(), layer)) c.push_back(e.get());
    if (c.empty()) return;
    Element* from = focus();
    if (n == Nav::next || n == Nav::previous || n == Nav::shoulder_left || n == Nav::shoulder_right || !from) {
        // In reading order, round from the end to the start; with nothing focused, the first
        // (or the last, going back).
        reading_order(c);
        const bool back = n == Nav::previous || n == Nav::shoulder_left;
        const auto at = std::find(c.begin(), c.end(), from);
        long i = at == c.end() ? (back ? 0 : -1) : at - c.begin();
        i = (i + (back ? -1 : 1) + static_cast<long>(c.size())) % static_cast<long>(c.size());
        set_focus(c[static_cast<size_t>(i)]);
        return;
    }
    // The nearest in that direction: first among those within 45 degrees of it, else among
    // all that lie that way at all; a step aside counts twice as far as a step ahead.
    const double ux = n == Nav::left ? -1 : n == Nav::right ? 1 : 0;
    const double uy = n == Nav::up ? -1 : n == Nav::down ? 1 : 0;
    Element* best = nullptr;
    bool best_in_cone = false;
    double best_score = 0;
    for (Element* e : c) {
        if (e == from) continue;
        const double dx = centre_x(e) - centre_x(from), dy = centre_y(e) - centre_y(from);
        const double ahead = dx * ux + dy * uy, aside = std::abs(dx * uy - dy * ux);
        if (ahead <= 1e-6) continue;
        const bool in_cone = aside <= ahead;
        const double score = ahead + 2 * aside;
        if (!best || (in_cone && !best_in_cone) || (in_cone == best_in_cone && score < best_score)) {
            best = e;
            best_in_cone = in_cone;
            best_score = score;
        }
    }
    if (best) set_focus(best);
}

void Game::key_down_action(Key k) {
    for (auto& e : elements_)
        if (!e->dead() && e->claims_key(k)) return;
    switch (k) {
    case Key::space: case Key::enter: focus_press(static_cast<int>(k)); break;
    case Key::up: navigate(Nav::up); break;
    case Key::down: navigate(Nav::down); break;
    case Key::left: navigate(Nav::left); break;
    case Key::right: navigate(Nav::right); break;
    case Key::tab: navigate(Nav::next); break;
    case Key::backtab: navigate(Nav::previous); break;
    default: break;
    }
}

void Game::key_up_action(Key k) {
    if (k == Key::space || k == Key::enter) focus_release(static_cast<int>(k));
}

void Game::pad_up_action(PadButton b) {
    if (b == PadButton::a) focus_release(kPadSource + static_cast<int>(b));
}

void Game::pad_removed() {
    for (bool& down : pads_) down = false;
    // What the gamepad held is let go without a release: it springs back and does nothing.
    if (held_ != 0 && held_by_ >= kPadSource) {
        Element* held = by_serial(held_);
        held_ = 0;
        if (held) held->on_focus_cancel();
    }
}

void Game::pad_down_action(PadButton b) {
    switch (b) {
    case PadButton::a: focus_press(kPadSource + static_cast<int>(b)); break;
    case PadButton::dpup: navigate(Nav::up); break;
    case PadButton::dpdown: navigate(Nav::down); break;
    case PadButton::dpleft: navigate(Nav::left); break;
    case PadButton::dpright: navigate(Nav::right); break;
    case PadButton::leftshoulder: navigate(Nav::shoulder_left); break;
    case PadButton::rightshoulder: navigate(Nav::shoulder_right); break;
    default: break;
    }
}

} // namespace vel
