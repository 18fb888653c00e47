#include "engine/game.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "engine/printable.hpp"
#include "engine/save_file.hpp"
#include "platform/platform.hpp"

namespace vel {

namespace {
const char* kRoomNames[] = {"Starting_Room", "Main_Room", "Results_Room", "Mission_Room", "Shop_Room", "Help_Room"};
// A screen that leaves at once (the start-up) hands over before any frame runs; a chain of
// screens that keep leaving at once ends here rather than never.
constexpr int kMaxRoomHops = 8;
}

const char* room_name(RoomId r) { return kRoomNames[static_cast<int>(r)]; }

bool room_by_name(const std::string& s, RoomId& out) {
    for (int i = 0; i < static_cast<int>(RoomId::count); ++i)
        if (s == kRoomNames[i]) { out = static_cast<RoomId>(i); return true; }
    return false;
}

void Element::destroy() {
    if (dead_) return;
    dead_ = true;
    on_destroy();
}

void Element::set_timer(int n, int frames) {
    if (n < 0 || n >= kTimers) return;
    timers_[n] = frames;
    timer_set_frame_[n] = game_ ? game_->frame_count() : 0;
}

void Element::all_fields(FieldVisitor& v) {
    v.field("x", x);
    v.field("y", y);
    v.field("w", w);
    v.field("h", h);
    int d = depth();
    v.field("depth", d);
    fields(v);
}

namespace {
// A kind asked for a field it does not have: a typo, or a kind that changed its fields. In a
// debug build (the tests, the scenarios) that stops the game with both names; a player's
// build reads the default and writes nothing.
void unknown_field(const Element& e, const char* name) {
#ifndef NDEBUG
    std::fprintf(stderr, "velmora: %s has no field %s\n", e.kind(), name);
    std::abort();
#else
    (void)e;
    (void)name;
#endif
}
} // namespace

double get_field(Element* e, const char* name, double def) {
    if (!e) return def;
    FieldAccess f(name);
    e->all_fields(f);
    if (f.kind == FieldAccess::Kind::None) unknown_field(*e, name);
    return f.kind == FieldAccess::Kind::Number ? f.number() : def;
}

void set_field(Element* e, const char* name, double value) {
    if (!e) return;
    FieldAccess f(name);
    e->all_fields(f);
    if (f.kind == FieldAccess::Kind::None) unknown_field(*e, name);
    if (f.kind == FieldAccess::Kind::Number) f.set_number(value);
}

Game::Game(Platform p, std::string save_dir)
    : draw(p.metrics), platform_(p), save_(std::make_unique<SaveFile>(std::move(save_dir))) {
    rng.seed(1);
    // Each problem is told once, here and in the window; play goes on either way.
    save_->on_problem = [this](const SaveFile::Problem& p) {
        if (p.kind == SaveFile::Problem::Kind::unreadable) {
            std::fprintf(stderr, "%s\n", printable("velmora: cannot read " + p.path + " (" + p.why +
                                                  "): playing on the defaults, and the file is left as it is").c_str());
            notice(kSaveUnreadableNotice);
        } else {
            std::fprintf(stderr, "%s\n", printable("velmora: cannot write " + p.path + " (" + p.why +
                                                  "): progress is not being saved").c_str());
            notice(kSaveUnwritableNotice);
        }
    };
}

Game::~Game() {
    for (auto& e : elements_) if (!e->dead()) e->on_room_end();
}

void Game::start(RoomId first) {
    settings.load(save_->dir());
    room_ = first;
    if (room_start) room_start(*this, room_);
    // A screen that leaves at once (the start-up) hands over before any frame runs.
    if (has_pending_room_) goto_room_now(pending_room_);
    refresh_focus();
}

void Game::end_room() {
    // A change of screen takes every element of the old screen with it, and the focus.
    for (auto& e : elements_) if (!e->dead()) e->on_room_end();
    elements_.clear();
    focus_ = first_focus_ = held_ = front_layer_ = 0;
    layers_.clear();
}

void Game::goto_room_now(RoomId r) {
    has_pending_room_ = false;
    for (int hops = 0; hops < kMaxRoomHops; ++hops) {
        end_room();
        room_ = r;
        if (room_start) room_start(*this, room_);
        if (!has_pending_room_) break;
        has_pending_room_ = false;
        r = pending_room_;
    }
    refresh_focus();   // a new screen has its first focus at once
}

void Game::adopt(std::unique_ptr<Element> p, double x, double y) {
    p->game_ = this;
    p->x = x;
    p->y = y;
    p->serial_ = ++serial_;
    elements_.push_back(std::move(p));
}

Element* Game::find_kind(const std::string& kind, int index) const {
    for (auto& e : elements_)
        if (!e->dead() && kind == e->kind() && index-- == 0) return e.get();
    return nullptr;
}

int Game::count_kind(const std::string& kind) const {
    int n = 0;
    for (auto& e : elements_) if (!e->dead() && kind == e->kind()) ++n;
    return n;
}

std::vector<Element*> Game::draw_order() const {
    // Back to front, elements of one depth in the order they were made. The order rarely
    // changes between frames, so an insertion sort mostly just reads it through.
    std::vector<std::pair<int, Element*>> by_depth;
    by_depth.reserve(elements_.size());
    for (auto& e : elements_) {
        if (e->dead()) continue;
        const std::pair<int, Element*> item{e->depth(), e.get()};
        auto at = by_depth.end();
        while (at != by_depth.begin() && (at - 1)->first < item.first) --at;
        by_depth.insert(at, item);
    }
    std::vector<Element*> out;
    out.reserve(by_depth.size());
    for (const auto& [d, e] : by_depth) out.push_back(e);
    return out;
}

void Game::update_hover() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i].get();
        if (e->dead()) continue;
        bool inside = e->tappable() && e->hit(pointer_x_, pointer_y_);
        if (e->hovered_ && !inside) {
            e->hovered_ = false;
            e->on_leave();
        } else {
            e->hovered_ = inside;
        }
    }
}

void Game::handle_input(const InputEvent& ev) {
    using T = InputEvent::Type;
    // Handlers may create elements; those created now see only later events.
    const size_t n = elements_.size();
    auto each = [&](auto fn) {
        for (size_t i = 0; i < n && i < elements_.size(); ++i)
            if (!elements_[i]->dead()) fn(elements_[i].get());
    };
    switch (ev.type) {
    case T::Press:
        pointer_used();
        pointer_x_ = ev.x; pointer_y_ = ev.y;
        update_hover();
        pointer_down_ = true;
        each([&](Element* e) { if (e->tappable() && e->hit(ev.x, ev.y)) e->on_press(); });
        each([&](Element* e) { e->on_press_anywhere(); });
        break;
    case T::Move:
        pointer_x_ = ev.x; pointer_y_ = ev.y;
        update_hover();
        break;
    case T::Release:
        pointer_x_ = ev.x; pointer_y_ = ev.y;
        update_hover();
        pointer_down_ = false;
        // The element's own release runs before the release anywhere.
        each([&](Element* e) { if (e->tappable() && e->hit(ev.x, ev.y)) e->on_release(); });
        each([&](Element* e) { e->on_release_anywhere(); });
        break;
    case T::SecondaryRelease:
        pointer_used();
        each([&](Element* e) { e->on_secondary_release_anywhere(); });
        break;
    case T::KeyDown:
        if (keys_[static_cast<int>(ev.key)]) break;   // key repeat
        keys_[static_cast<int>(ev.key)] = true;
        focus_shown_ = true;
        each([&](Element* e) { e->on_key_press(ev.key); });
        key_down_action(ev.key);
        break;
    case T::KeyUp:
        if (!keys_[static_cast<int>(ev.key)]) break;
        keys_[static_cast<int>(ev.key)] = false;
        if (ev.key == Key::backspace) each([&](Element* e) { e->on_back_key(); });
        key_up_action(ev.key);
        break;
    case T::PadDown:
        if (pads_[static_cast<int>(ev.pad)]) break;
        pads_[static_cast<int>(ev.pad)] = true;
        focus_shown_ = true;
        pad_down_action(ev.pad);
        break;
    case T::PadUp:
        if (!pads_[static_cast<int>(ev.pad)]) break;
        pads_[static_cast<int>(ev.pad)] = false;
        // B and Back are the phone's back button, as Backspace is.
        if (ev.pad == PadButton::b || ev.pad == PadButton::back) each([&](Element* e) { e->on_back_key(); });
        pad_up_action(ev.pad);
        break;
    case T::PadRemoved:
        pad_removed();
        break;
    case T::Pause:
        paused_report_ = true;
        break;
    }
}

void Game::let_go(const InputEvent& ev) {
    using T = InputEvent::Type;
    if (ev.type == T::KeyUp) keys_[static_cast<int>(ev.key)] = false;
    if (ev.type == T::PadUp) pads_[static_cast<int>(ev.pad)] = false;
    if (ev.type == T::PadRemoved) for (bool& down : pads_) down = false;
}

void Game::frame() {
    // 1. Input, in arrival order.
    std::vector<InputEvent> input;
    input.swap(input_);
    for (size_t i = 0; i < input.size(); ++i) {
        handle_input(input[i]);
        if (has_pending_room_) {
            // The rest belongs to the old screen. What it lets go of is still let go: a key
            // released with it would otherwise stay down, and its next press on the new screen
            // be taken for the key's repeat.
            for (size_t j = i + 1; j < input.size(); ++j) let_go(input[j]);
            break;
        }
    }
    {
        const size_t n = elements_.size();
        if (pointer_down_)
            for (size_t i = 0; i < n; ++i) if (!elements_[i]->dead()) elements_[i]->on_hold_anywhere();
        for (int k = 0; k < static_cast<int>(Key::count); ++k)
            if (keys_[k])
                for (size_t i = 0; i < n && i < elements_.size(); ++i)
                    if (!elements_[i]->dead()) elements_[i]->on_key_held(static_cast<Key>(k));
    }

    // 2. Update.
    {
        const size_t n = elements_.size();
        for (size_t i = 0; i < n; ++i)
            if (!elements_[i]->dead()) elements_[i]->on_update();
    }

    // 3. Timers.
    {
        const size_t n = elements_.size();
        for (size_t i = 0; i < n; ++i) {
            for (int t = 0; t < Element::kTimers; ++t) {
                Element* e = elements_[i].get();
                if (e->dead()) break;
                if (e->timers_[t] > 0 && e->timer_set_frame_[t] != frame_ && --e->timers_[t] == 0) {
                    e->timers_[t] = -1;
                    e->on_timer(t);
                }
            }
        }
    }

    // The focus follows what this frame made and removed, and is drawn with its element.
    refresh_focus();

    // 4. Drawing, background first.
    draw.begin_frame();
    for (Element* e : draw_order()) {
        draw.set_alpha(1);
        e->on_draw();
        if (focus_shown_ && focus_ != 0 && e->serial_ == focus_) {
            draw.set_alpha(1);
            e->on_draw_focus();
        }
    }
    draw_notice();

    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->dead(); }),
                    elements_.end());
    paused_report_ = false;
    ++frame_;
    if (has_fixed_now_) fixed_now_ += kFrameSeconds / kSecondsPerDay;

    if (has_pending_room_) goto_room_now(pending_room_);
}

long Game::sound_count(const std::string& name) const {
    auto it = sound_counts_.find(name);
    return it == sound_counts_.end() ? 0 : it->second;
}

void Game::play(const std::string& name, int priority, bool loop) {
    ++sound_counts_[name];
    recent_sounds_.push({name, frame_, priority, loop});
    if (platform_.audio) platform_.audio->play(name, priority, loop);
}

void Game::answer_dialog(int handle, bool yes) {
    const size_t n = elements_.size();
    for (size_t i = 0; i < n && i < elements_.size(); ++i)
        if (!elements_[i]->dead()) elements_[i]->on_dialog_answer(handle, yes);
}

void Game::refused_by_save() { notice(save_->held() ? kSaveUnreadableNotice : kSaveUnwritableNotice); }

void Game::notice(const std::string& text, int frames) {
    notice_ = text;
    notice_frames_ = frames;
}

void Game::draw_notice() {
    if (notice_frames_ <= 0) return;
    --notice_frames_;
    // A dark band across the foot of the canvas, below the lowest buttons, fading out over
    // its last half second.
    const double fade = std::min(1.0, notice_frames_ / 30.0);
    // Whatever the elements left set stays set for the next frame's first element.
    const Color color = draw.color();
    const double alpha = draw.alpha();
    const Font font = draw.font();
    const HAlign halign = draw.halign();
    const VAlign valign = draw.valign();
    draw.set_font(Font::instructions_font);
    // Wrapped only where the canvas is too narrow for one line.
    const double wrap = st.view_width - 24;
    const double h = (draw.metrics() ? draw.metrics()->text_height(Font::instructions_font, notice_, -1, wrap) : 0) + 14;
    const double bottom = 1280;
    draw.set_alpha(0.75 * fade);
    draw.set_color(Color{0, 0, 0});
    draw.rect(0, bottom - h, st.view_width, bottom);
    draw.set_alpha(fade);
    draw.set_color(Color{255, 255, 255});
    draw.set_halign(HAlign::center);
    draw.set_valign(VAlign::middle);
    draw.text_ext(st.view_width / 2, bottom - h / 2, notice_, -1, wrap);
    draw.set_color(color);
    draw.set_alpha(alpha);
    draw.set_font(font);
    draw.set_halign(halign);
    draw.set_valign(valign);
}

double Game::now() const {
    double base;
    if (has_fixed_now_) {
        base = fixed_now_;
    } else {
        using namespace std::chrono;
        double secs = duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
        base = kUnixEpochDays + secs / kSecondsPerDay;
    }
    return base + now_offset_minutes_ / 1440.0;
}

void Game::advance_now(double minutes) { now_offset_minutes_ += minutes; }

void Game::seed_from_clock() {
    if (has_pinned_seed_) {
        rng.seed(pinned_seed_);
        return;
    }
    auto t = std::chrono::steady_clock::now().time_since_epoch().count()
           ^ std::chrono::system_clock::now().time_since_epoch().count();
    rng.seed(static_cast<std::uint64_t>(t));
}

void Game::open_link(const std::string& url) {
    if (safe_link(url) && platform_.services) platform_.services->open_url(url);
}

void Game::quit() {
    if (on_quit) on_quit();
}

void Game::record_event(const std::string& type, const std::string& value) {
    ++event_counts_[type];
    ++event_value_counts_[{type, value}];
    recent_events_.push({frame_, type, value});
}

long Game::event_count(const std::string& type) const {
    auto it = event_counts_.find(type);
    return it == event_counts_.end() ? 0 : it->second;
}

long Game::event_count(const std::string& type, const std::string& value) const {
    auto it = event_value_counts_.find({type, value});
    return it == event_value_counts_.end() ? 0 : it->second;
}

} // namespace vel
