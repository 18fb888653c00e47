#pragma once
// The platform interfaces the game is written against. The game never sees SDL:
// backends (backends/sdl, backends/headless) implement these.
#include <functional>
#include <string>
#include <vector>
#include "platform/display_list.hpp"

namespace vel {

enum class DeviceKind { desktop, android, ios, linux_desktop };
bool device_is_mobile(DeviceKind k);
const char* device_name(DeviceKind k);

// Text measuring, from the same font files in every backend.
struct TextLine { std::string text; double width = 0; };
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(Font f, const std::string& s) = 0;   // one line, canvas units
    virtual double line_height(Font f) = 0;
    virtual double ascent(Font f) = 0;
    // Lines as drawn: '#' breaks a line, and words wrap at `wrap` when it is positive.
    std::vector<TextLine> layout(Font f, const std::string& s, double wrap);
    double text_width(Font f, const std::string& s, double wrap = -1);
    double text_height(Font f, const std::string& s, double sep = -1, double wrap = -1);
};

// The audio mixer. Names are the game's sound and music names.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(const std::string& name, int priority, bool loop) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual void stop_all() = 0;
    // Whether NAME plays: a paused sound counts, as it can be resumed where it was.
    virtual bool playing(const std::string& name) = 0;
    // Whether NAME plays and is not paused: what the player hears, the volume aside.
    virtual bool sounding(const std::string& name) = 0;
    virtual void pause(const std::string& name) = 0;
    virtual void resume(const std::string& name) = 0;
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;
    virtual void master_volume(double v) = 0;
    // Set a sound's volume to v over `ms` milliseconds (0: at once).
    virtual void volume(const std::string& name, double v, int ms) = 0;
    virtual double get_volume(const std::string& name) = 0;
    virtual void tick(double seconds) { (void)seconds; }   // one frame passed
};

// One music track is heard at a time: the mixer streams one. The boss's track takes the place
// of the main one, so the main track asked for while the boss's is in the stream (playing or
// paused) is let go; any other start of a track replaces what the stream holds.
bool music_starts(const std::string& name, const std::string& track_in_stream);

// One thing that left (or would leave) the game's own world.
struct PlatformEvent {
    long frame = 0;
    std::string type;    // open_url, quit, achievement, leaderboard, ..., share, snapshot
    std::string value;
};

// The one check every link passes before it is opened: a page link, or the feedback mail's
// own link (feedback_mail_link), and nothing else leaves the game.
bool safe_link(const std::string& url);
// A page link: "http" or "https" in any case, "://" and a host, with no space, no control
// character (C0, DEL, C1) and no bidirectional control (U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069) anywhere, in UTF-8 that is whole.
bool page_link(const std::string& url);
// A plain mail address, name@domain.tld, and nothing a mail link could carry after it: no
// query, header or second address, so that the subject the game appends is the only one.
bool plain_mail_address(const std::string& address);
// The feedback mail's link: "mailto:" and a plain address with the subject Velmora Feedback;
// "" (which no link check passes) when the address is not plain.
std::string feedback_mail_link(const std::string& address);

// What the game posts to the game service, by identifier, with the titles a player reads:
// for a service of our own, which draws its lists itself (a phone's service has its own).
struct RecordCatalogue {
    struct Board { std::string id, title, value_prefix; };   // "Campaign", "mission "
    struct Achievement { std::string id, title; };
    std::vector<Board> leaderboards;
    std::vector<Achievement> achievements;
};

// A share sheet's activity that is none of a phone's: our own layer's (the clipboard and the
// Pictures folder), named by the name text it reports.
inline constexpr int kOwnShareActivity = -1;

// Links, share sheet, the game service, and what the player is asked and told. On a desktop
// and in a browser these are a small layer of our own; under scripted play every call is
// recorded as an event.
//
// Questions and messages are drawn by the game itself, in its own dialog (core/dialog_box.hpp),
// on every platform: nothing here waits for the player or stands over the game's window. The
// layer only hears of each one as it comes on screen, and scripted play answers through it.
class Services {
public:
    virtual ~Services() = default;
    virtual void open_url(const std::string& url) = 0;
    // A message (`question` false) or a yes/no question has come on screen with this text.
    virtual void dialog_shown(const std::string& text, bool question) { (void)text; (void)question; }
    // An answer for the question on screen that came from outside the game (a script's): the
    // oldest one waiting, and false while there is none. The player's own answers are the
    // dialog's buttons and never pass here.
    virtual bool poll_answer(bool& yes) { (void)yes; return false; }
    // Opens the share sheet with a text and the snapshot's PNG bytes (empty: no picture).
    // `image_path` is the file the snapshot was also written to, or empty when the save folder
    // did not take it: the picture still goes, from memory.
    virtual void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& image_path) = 0;
    // A finished share sheet, reported once: completed (with activity number and name) or not.
    // A share that did not complete names in `name` what went wrong, for the game to tell the
    // player; one the player cancelled has an empty name. False while none has finished.
    virtual bool poll_share(bool& completed, int& activity, std::string& name) = 0;
    // The screen that opened the sheet has ended: its report, still to come, is dropped.
    virtual void forget_share() = 0;
    // Game service
    virtual bool service_available() = 0;
    virtual bool signed_in() = 0;
    virtual void sign_in() = 0;
    virtual void post_achievement(const std::string& id) = 0;
    virtual void post_score(const std::string& board, double score) = 0;
    // The lists. A phone's service shows its own and returns ""; a service of our own, which
    // has no screen, returns the text (what `records` names, and what it keeps) for the game
    // to show in its dialog, its lines broken by '#'.
    virtual std::string show_leaderboards(const RecordCatalogue& records) = 0;
    virtual std::string show_achievements(const RecordCatalogue& records) = 0;
};

// A rectangle of the canvas, in canvas units, and one of the display, in pixels.
struct CanvasRect { double x = 0, y = 0, w = 0, h = 0; };
struct PixelRect { int x = 0, y = 0, w = 0, h = 0; };

// The display pixels that show the canvas rectangle `r`, when `view` maps the canvas onto its
// port and the port is shown at `port_on_display` (the whole display when stretched onto it,
// a part of it when scaled with bars beside or above). Held to the shown port; empty when
// nothing of `r` is shown.
PixelRect canvas_to_display(const View& view, const PixelRect& port_on_display, const CanvasRect& r);

// Capturing what was drawn: the share's snapshot.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // The canvas rectangle `r` of `frame`, the frame drawn last, as the display showed it, at
    // its pixels, as a PNG file's bytes. Only while the intermediate surface is on (the game
    // switches it on for the snapshot); false, with `png` empty, when it is off or fails.
    virtual bool capture_png(const DisplayList& frame, const CanvasRect& r, std::vector<unsigned char>& png) = 0;
};

} // namespace vel
