#pragma once
// savedata.ini: the part of the game state that outlives the application.
//
// There is no cache. Every read opens the file, every change is written at once, and
// keys that change together go through one opening (a Session). Each write replaces the
// file atomically (a temp file beside it, flushed to disk, renamed over the old one, and
// the folder flushed), so a crash or power loss leaves the old file or the new one, never
// a torn one. Nothing here throws or reports: a missing, unreadable or garbled file reads
// as defaults, and a failed write leaves the old file as it was.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ini.hpp"

namespace vel {

class SaveFile {
public:
    // The file is dir + "/savedata.ini"; the folder is created if it is missing.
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
        // Writes the file if anything changed. False only when that write failed.
        // Further calls, and reads or writes after closing, do nothing.
        bool close();

    private:
        friend class SaveFile;
        explicit Session(const SaveFile* owner);
        const SaveFile* owner_ = nullptr;
        IniDoc doc_;
        bool dirty_ = false;
    };
    Session open() const;

    // One key through one opening of its own.
    double read(const std::string& section, const std::string& key, double def) const;
    bool write(const std::string& section, const std::string& key, double value) const;

    // The stored text of a key as it is in the file now; nullopt if the file or key is missing.
    std::optional<std::string> read_raw(const std::string& section, const std::string& key) const;
    // (section, key, value text) of every key in the file, in file order.
    std::vector<std::tuple<std::string, std::string, std::string>> entries() const;

    // The rename step of a write, replaceable so that tests can make it fail.
    // Returns 0 on success, like ::rename.
    std::function<int(const char* from, const char* to)> rename_fn;

private:
    IniDoc load() const;
    bool store(const IniDoc& doc) const;

    std::string dir_;
};

} // namespace vel
