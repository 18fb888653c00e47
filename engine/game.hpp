#pragma once
// The running game: its state, its current screen with the live elements, and the frame.
//
// Within a frame, in this order: the input that arrived since the last frame (in arrival
// order), every live element's update, the timers, then drawing by depth. Two details
// the frame counts rely on:
//  - an element created during a frame runs its creation handler at once and can be
//    found at once, but it joins the update and timer passes only from the next pass
//    that starts after its creation: made by an input handler, it is updated in this same
//    frame; made in an update or by a timer, it is drawn this frame and first updated in
//    the next. A timer set in frame F counts down from frame F + 1, whoever set it;
//  - an element removed mid-frame runs its destroy handler at once and receives no
//    further handler; it is dropped from the list at the end of the frame.
// A change of screen is applied between frames: the old screen's elements get their
// screen-end handler and are dropped (their destroy handlers do not run, so nothing of
// the old screen spawns into the new), then the new screen's start handler runs.
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <typeinfo>
#include <vector>
#include "engine/draw.hpp"
#include "engine/element.hpp"
#include "engine/random.hpp"
#include "engine/recent.hpp"
#include "engine/settings.hpp"
#include "engine/state.hpp"
#include "platform/platform.hpp"

namespace vel {

class SaveFile;

// The frame: the game runs 60 frames a second and counts every duration in frames.
constexpr double kFrameSeconds = 1.0 / 60.0;
// The game's date-time is days since 1899-12-30, as a real number.
constexpr double kSecondsPerDay = 86400;
constexpr double kUnixEpochDays = 25569;   // 1970-01-01

enum class RoomId { Starting_Room, Main_Room, Results_Room, Mission_Room, Shop_Room, Help_Room, count };
const char* room_name(RoomId r);
bool room_by_name(const std::string& s, RoomId& out);

struct SoundStart {
    std::string name;
    long frame;
    int priority;
    bool loop;
};

// What the notice says when the save file cannot be read, or cannot be written.
inline constexpr const char* kSaveUnreadableNotice = "Could not read saved progress: not saving";
inline constexpr const char* kSaveUnwritableNotice = "Progress is not being saved";

struct Platform {
    TextMetrics* metrics = nullptr;
    Audio* audio = nullptr;
    Services* services = nullptr;
    FrameCapture* capture = nullptr;   // none: the share goes without a picture
};

class Game {
public:
    Game(Platform p, std::string save_dir);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState st;
    Random rng;
    Draw draw;
    Settings settings;   // read from the save folder when the game starts
    SaveFile& save() { return *save_; }
    Audio& audio() { return *platform_.audio; }
    Services& services() { return *platform_.services; }
    TextMetrics& metrics() { return *platform_.metrics; }
    FrameCapture* frame_capture() { return platform_.capture; }

    // Device and display, as the backend reports them.
    DeviceKind device = DeviceKind::desktop;
    int display_w = 720, display_h = 1280;
    bool network = false;
    bool paused_resumed() const { return paused_report_; }

    // Screens. The game registers what each screen does when it begins.
    std::function<void(Game&, RoomId)> room_start;

    // Kinds that a screen brings on although they live in a layer above its own: the title
    // screen brings on the campaign's STORY button, a boss entry's briefing brings on the
    // boss, and both of those steer the play screen's kinds. The program fills this table in
    // (app/screens.cpp) and the lower layer creates them by the names of core/kind_names.hpp.
    // A kind nobody has registered is not in the game yet: creating it gives nullptr.
    using UpperKindMaker = std::function<Element*(Game&, double x, double y)>;
    std::unordered_map<std::string, UpperKindMaker> upper_kinds;
    template <class T> void register_upper(const char* kind) {
        upper_kinds[kind] = [](Game& game, double x, double y) -> Element* { return game.create<T>(x, y); };
    }
    Element* create_upper(const char* kind, double x, double y) {
        auto it = upper_kinds.find(kind);
        return it == upper_kinds.end() ? nullptr : it->second(*this, x, y);
    }
    void start(RoomId first = RoomId::Starting_Room);
    void goto_room(RoomId r) { pending_room_ = r; has_pending_room_ = true; }
    void goto_room_now(RoomId r);
    RoomId room() const { return room_; }

    // Elements.
    template <class T, class... A>
    T* create(double x, double y, A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        adopt(std::move(p), x, y);
        raw->on_create();
        return raw;
    }
    template <class T> T* find() const {
        for (auto& e : elements_) if (!e->dead()) if (auto* t = as<T>(e.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto& e : elements_) if (!e->dead()) if (auto* t = as<T>(e.get())) out.push_back(t);
        return out;
    }
    // The element as a T, or null. Kinds look for each other every frame, and most elements
    // they ask about are of another kind: what each element type is is learnt once per T.
    template <class T> static T* as(Element* e) {
        struct Known { const std::type_info* type; bool is; };
        static std::vector<Known> known;
        const std::type_info* type = &typeid(*e);
        for (const Known& k : known)
            if (k.type == type) return k.is ? dynamic_cast<T*>(e) : nullptr;
        T* t = dynamic_cast<T*>(e);
        known.push_back({type, t != nullptr});
        return t;
    }
    template <class T> bool exists() const { return find<T>() != nullptr; }
    template <class T> int count() const { return static_cast<int>(all<T>().size()); }
    // By kind name: for scripted play and the dump, and for the kinds of core/kind_names.hpp
    // that are not built yet. The game looks up every built kind by type.
    Element* find_kind(const std::string& kind, int index = 0) const;
    int count_kind(const std::string& kind) const;
    std::vector<Element*> draw_order() const;

    // The frame.
    void queue(const InputEvent& e) { input_.push_back(e); }
    void frame();
    long frame_count() const { return frame_; }
    bool key_down(Key k) const { return keys_[static_cast<int>(k)]; }
    double pointer_x() const { return pointer_x_; }
    double pointer_y() const { return pointer_y_; }
    bool pointer_down() const { return pointer_down_; }
    bool pad_down(PadButton b) const { return pads_[static_cast<int>(b)]; }

    // The focus of the keyboard and the gamepad (engine/focus.cpp): the element Space, Enter
    // and the gamepad's A press (null when nothing can take it), its index among the live
    // elements of its kind, and whether its frame is shown: from the first key or gamepad
    // button until the next press of the pointer, as browsers show focus to keyboard users
    // (that press also gives the focus back to the screen's first focus).
    Element* focus() const { return by_serial(focus_); }
    int focus_index() const;
    bool focus_shown() const { return focus_shown_; }

    // Sound. Starts are counted by name for ever, and the latest few are kept whole (for
    // scripted play and tests); a long session does not grow with them.
    void play(const std::string& name, int priority = 7, bool loop = false);
    long sound_count(const std::string& name) const;   // starts of that sound so far
    long sound_starts() const { return recent_sounds_.total(); }  // starts of every sound so far
    static constexpr size_t kRecentSounds = 4096;
    // Starts number `first` onwards (numbered from 0 in the order they happened), as far
    // as they are still among the latest kRecentSounds.
    std::vector<SoundStart> sounds_since(long first) const { return recent_sounds_.since(first); }

    // A line over every screen for a few seconds, for what the player must know but that
    // must not stop play (the save file cannot be read or written). One text, drawn last,
    // taking no input; a newer notice replaces the one shown.
    void notice(const std::string& text, int frames = kNoticeFrames);
    static constexpr int kNoticeFrames = 360;
    // A change the player asked for that the save file did not take (a purchase, a switch):
    // the save's notice again, at that moment, so that the refusal is not taken for a lack
    // of gems.
    void refused_by_save();

    // The game's own dialogs (core/dialog_box.hpp): each question and message has a handle of
    // its own, and its answer is heard at once by every live element; only the one that
    // asked knows the handle. An answer whose dialog went with its screen never comes.
    int new_dialog_handle() { return next_dialog_handle_++; }
    void answer_dialog(int handle, bool yes);

    // Date-time: days since 1899-12-30 as a real number (minutes between two values are
    // (a - b) * 1440). Under scripted play it can be set and then runs with the frames.
    double now() const;
    void set_now(double datetime) { fixed_now_ = datetime; has_fixed_now_ = true; }
    void advance_now(double minutes);

    // The random source is seeded from the clock; scripted play can pin the seed.
    void seed_from_clock();
    void pin_seed(std::uint64_t s) { pinned_seed_ = s; has_pinned_seed_ = true; }

    // Opens a link in the browser or mail program, if it passes the link check.
    void open_link(const std::string& url);

    // Quitting: the backend decides what it means (under scripted play, an event).
    std::function<void()> on_quit;
    void quit();

    // What left the game's own world, or would have (under scripted play, every call of the
    // facilities). As with sounds, events are counted for ever, by type and by type and value,
    // and the latest few are kept whole, so that a long session does not grow with them.
    void record_event(const std::string& type, const std::string& value = "");
    long event_count(const std::string& type) const;
    long event_count(const std::string& type, const std::string& value) const;
    long event_total() const { return recent_events_.total(); }   // events of every type so far
    static constexpr size_t kRecentEvents = 4096;
    // Events number `first` onwards, as far as they are still among the latest kRecentEvents.
    std::vector<PlatformEvent> events_since(long first) const { return recent_events_.since(first); }

private:
    void adopt(std::unique_ptr<Element> p, double x, double y);
    void handle_input(const InputEvent& e);
    // An event the screen that went will never hear: only what it lets go of is noted.
    void let_go(const InputEvent& e);
    void update_hover();
    Element* by_serial(long serial) const;
    // The focus: kept on what can take it, handed to a screen's first focus when one comes.
    void refresh_focus();
    // Notes the overlays and ways off that came and went since the last look (the front one
    // now is `layer`): the focus to give back when the ones that went were all that stood
    // over it, or 0.
    long follow_layers(const Element* layer);
    void set_focus(Element* e);
    Element* front_layer() const;
    bool focus_candidate(const Element* e, const Element* layer) const;
    void key_down_action(Key k);
    void pad_down_action(PadButton b);
    void key_up_action(Key k);
    void pad_up_action(PadButton b);
    void pad_removed();
    void pointer_used();
    void focus_press(int source);
    void focus_release(int source);
    void navigate(Nav n);
    void move_focus(Nav n);
    void end_room();
    void draw_notice();

    Platform platform_;
    std::unique_ptr<SaveFile> save_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<InputEvent> input_;
    std::unordered_map<std::string, long> sound_counts_;
    Recent<SoundStart, kRecentSounds> recent_sounds_;
    std::string notice_;
    int notice_frames_ = 0;
    std::unordered_map<std::string, long> event_counts_;                          // by type
    std::map<std::pair<std::string, std::string>, long> event_value_counts_;   // by type and value
    Recent<PlatformEvent, kRecentEvents> recent_events_;
    RoomId room_ = RoomId::Starting_Room;
    RoomId pending_room_ = RoomId::Starting_Room;
    bool has_pending_room_ = false;
    long frame_ = 0;
    long serial_ = 0;
    int next_dialog_handle_ = 1;
    bool keys_[static_cast<int>(Key::count)] = {};
    double pointer_x_ = -1e9, pointer_y_ = -1e9;
    bool pointer_down_ = false;
    bool pads_[static_cast<int>(PadButton::count)] = {};
    long focus_ = 0;          // the serial of the focused element; 0 none
    long first_focus_ = 0;    // the serial of the screen's first focus when last looked at
    long held_ = 0;           // the serial of the element a key or the gamepad holds; 0 none
    int held_by_ = 0;         // what holds it: a key, or kPadSource + a gamepad button
    bool focus_shown_ = false;
    // The overlays and ways off on screen, oldest first, each with what had the focus when it
    // came (0: nothing, or what a pointer's press has since made mean nothing).
    struct Layer { long layer; long focus_beneath; };
    std::vector<Layer> layers_;
    long front_layer_ = 0;    // the serial of the front one when last looked at; 0 none
    std::vector<Element*> focus_scratch_;
    bool paused_report_ = false;
    double fixed_now_ = 0;
    bool has_fixed_now_ = false;
    double now_offset_minutes_ = 0;
    std::uint64_t pinned_seed_ = 0;
    bool has_pinned_seed_ = false;
};

} // namespace vel
