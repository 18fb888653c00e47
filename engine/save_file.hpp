#pragma once
// savedata.ini: the part of the game state that outlives the application.
//
// There is no cache of values. Every read opens the file and sees it as it is now, every
// change is written at once, and keys that change together go through one opening (a
// Session). Opening reads the file whole, but parses it again only when its bytes differ
// from the last opening's (the game opens it many times a run, and rarely changes it).
// Each write replaces the file atomically (see engine/file_io.hpp), so a crash or power
// loss leaves the old file or the new one, never a torn one.
//
// What can go wrong, and what the game does:
//  - No file: a fresh start on the defaults; the first write creates it.
//  - A garbled file or key: what can be read is read, the rest takes its default, and
//    writing keeps the lines it does not understand.
//  - A file that is there but cannot be read in full (no permission, an I/O error, a
//    folder or a FIFO in its place, or larger than kMaxBytes): the file is *held* for the
//    rest of the launch. Reads give the defaults, and no write goes to the disk, so
//    whatever it holds survives for a later launch that can read it.
//  - A write that fails (a read-only folder, a full disk): the old file stays whole, and
//    the game plays on; later writes try again.
// The first two are silent. The last two are told once through on_problem (the game
// prints them and shows them in the window).
//
// Writes report whether they reached the disk: write() and Session::close() return true
// only when every change of that opening is in the file (or there was nothing to change).
// A change that costs the player something (gems, a life) is applied to the game's state
// only when that returned true:
//
//     auto s = game.save().open();
//     s.write("score_section", "hard_currency", gems - price);
//     s.write("color_section", "color_scheme8", 1);
//     if (s.close()) { gems -= price; scheme[8] = 1; }
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/file_io.hpp"
#include "engine/ini.hpp"

namespace vel {

class SaveFile {
public:
    // The largest file the game loads. Its own file holds a few hundred bytes; a file this
    // big is not one the game wrote, and parsing it at every opening would stall play.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // The file is dir + "/savedata.ini"; the folder is created if it is missing, and the
    // temporary files of interrupted writes are removed.
    explicit SaveFile(std::string dir);

    std::string path() const;
    std::string dir() const { return dir_; }

    // One opening: the file is read once by open(), reads and writes go to memory, and
    // close() (or the destructor) writes the file once if anything changed.
    class Session {
    public:
        Session(Session&& other) noexcept;
        Session& operator=(Session&& other) noexcept;
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        ~Session();

        double read(const std::string& section, const std::string& key, double def) const;
        void write(const std::string& section, const std::string& key, double value);
        // Writes the file if anything changed. True when every write of this opening is in
        // the file now, or nothing changed; false when they are not (the write failed, or
        // the file is held). Further calls, and reads or writes after closing, do nothing.
        bool close();

    private:
        friend class SaveFile;
        Session(SaveFile* owner, std::shared_ptr<const IniDoc> doc, bool held);
        const IniDoc& doc() const { return edited_ ? *edited_ : *base_; }
        SaveFile* owner_ = nullptr;
        std::shared_ptr<const IniDoc> base_;   // as read; shared with the file's last parse
        std::unique_ptr<IniDoc> edited_;       // a copy, made at the first write
        bool held_ = false;
        bool refused_ = false;
    };
    Session open();

    // One key through one opening of its own. write() returns what Session::close() does.
    double read(const std::string& section, const std::string& key, double def);
    bool write(const std::string& section, const std::string& key, double value);

    // For inspection (scripted play): the file as it is now, read without side effects.
    // The stored text of a key; nullopt if the file or key is missing or the file unreadable.
    std::optional<std::string> read_raw(const std::string& section, const std::string& key);
    // (section, key, value text) of every key in the file, in file order.
    std::vector<std::tuple<std::string, std::string, std::string>> entries();

    // True once the file was found there but unreadable in this launch (see above).
    bool held() const { return held_; }

    struct Problem {
        enum class Kind {
            unreadable,   // the file is held: playing on the defaults, writing nothing
            unwritable,   // a write failed: progress is not being saved
        } kind;
        std::string path;
        std::string why;   // "Permission denied", "No space left on device", ...
    };
    // Told once when the file is found unreadable, and once when writing starts to fail
    // (again after a write has succeeded).
    std::function<void(const Problem&)> on_problem;

    // Failures injected into every read and write of the file, for tests.
    FaultFn fault_fn;
    // How many times the file's text was parsed (an unchanged file is not parsed again).
    long parses() const { return parses_; }

    // Runs after every write that reached the file. The web build copies the save folder to
    // the browser's storage from here.
    std::function<void()> on_stored;

private:
    // The file's document now, or nullptr when it is there but cannot be read (then
    // `why` says why). A missing file gives an empty document.
    std::shared_ptr<const IniDoc> load(std::string* why);
    bool store(std::unique_ptr<IniDoc> doc);
    void tell(Problem::Kind kind, const std::string& why);

    std::string dir_;
    bool held_ = false;
    bool told_unwritable_ = false;
    long parses_ = 0;
    std::string parsed_text_;                 // the bytes of the last parse...
    std::shared_ptr<const IniDoc> parsed_;    // ...and what they gave
};

} // namespace vel
