#include "engine/save_file.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vel {

namespace {

constexpr const char* kFileName = "savedata.ini";

// Our paths are UTF-8 everywhere; std::filesystem would read a plain std::string in the
// ANSI code page on Windows.
std::filesystem::path fs_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

#ifdef _WIN32

std::wstring widen(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

int default_rename(const char* from, const char* to) {
    // Write-through: the call returns only once the move is on the disk.
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

void remove_file(const std::string& p) { DeleteFileW(widen(p).c_str()); }

// Creates (or truncates) `p`, writes `data` and flushes it to the disk.
bool write_flushed(const std::string& p, const std::string& data) {
    HANDLE h = CreateFileW(widen(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, data.data() + done, chunk, &written, nullptr) || written == 0) ok = false;
        done += written;
    }
    if (ok && !FlushFileBuffers(h)) ok = false;
    if (!CloseHandle(h)) ok = false;
    return ok;
}

// MOVEFILE_WRITE_THROUGH already puts the rename on the disk.
void flush_folder(const std::string&) {}

#else

int default_rename(const char* from, const char* to) { return std::rename(from, to); }

void remove_file(const std::string& p) { ::unlink(p.c_str()); }

bool flush_fd(int fd) {
#ifdef __APPLE__
    // fsync on Apple systems stops at the drive's cache; F_FULLFSYNC goes to the medium.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool write_flushed(const std::string& p, const std::string& data) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { ok = false; break; }
        done += static_cast<size_t>(n);
    }
    if (ok) ok = flush_fd(fd);
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Makes the rename itself durable. The new file is already in place by now, so a
// failure here changes nothing the game could act on.
void flush_folder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    flush_fd(fd);
    ::close(fd);
}

#endif

} // namespace

SaveFile::SaveFile(std::string dir) : rename_fn(default_rename), dir_(std::move(dir)) {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::create_directories(fs_path(dir_), ec);
}

std::string SaveFile::path() const {
    if (dir_.empty()) return kFileName;
    return dir_ + "/" + kFileName;
}

IniDoc SaveFile::load() const {
    IniDoc doc;
    try {
        std::ifstream in(fs_path(path()), std::ios::binary);
        if (!in) return doc;
        std::string text;
        char buf[16384];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) text.append(buf, static_cast<size_t>(in.gcount()));
        doc.parse(text);
    } catch (...) {
        // unreadable: defaults
    }
    return doc;
}

bool SaveFile::store(const IniDoc& doc) const {
    try {
        const std::string target = path();
        const std::string tmp = target + ".tmp";
        if (!write_flushed(tmp, doc.serialize())) {
            remove_file(tmp);
            return false;
        }
        int rc = rename_fn ? rename_fn(tmp.c_str(), target.c_str())
                           : default_rename(tmp.c_str(), target.c_str());
        if (rc != 0) {
            remove_file(tmp);
            return false;
        }
        flush_folder(dir_.empty() ? std::string(".") : dir_);
        return true;
    } catch (...) {
        return false;
    }
}

SaveFile::Session::Session(const SaveFile* owner) : owner_(owner), doc_(owner->load()) {}

SaveFile::Session::Session(Session&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), doc_(std::move(other.doc_)),
      dirty_(std::exchange(other.dirty_, false)) {}

SaveFile::Session& SaveFile::Session::operator=(Session&& other) noexcept {
    if (this != &other) {
        close();
        owner_ = std::exchange(other.owner_, nullptr);
        doc_ = std::move(other.doc_);
        dirty_ = std::exchange(other.dirty_, false);
    }
    return *this;
}

SaveFile::Session::~Session() { close(); }

double SaveFile::Session::read(const std::string& section, const std::string& key, double def) const {
    if (!owner_) return def;
    std::optional<std::string> text = doc_.get(section, key);
    if (!text) return def;
    return parse_number(*text).value_or(def);
}

void SaveFile::Session::write(const std::string& section, const std::string& key, double value) {
    if (!owner_) return;
    std::string text = format_number(value);
    if (doc_.get(section, key) == text) return;
    doc_.set(section, key, text);
    dirty_ = true;
}

bool SaveFile::Session::close() {
    const SaveFile* owner = std::exchange(owner_, nullptr);
    if (!owner || !dirty_) return true;
    dirty_ = false;
    return owner->store(doc_);
}

SaveFile::Session SaveFile::open() const { return Session(this); }

double SaveFile::read(const std::string& section, const std::string& key, double def) const {
    return open().read(section, key, def);
}

bool SaveFile::write(const std::string& section, const std::string& key, double value) const {
    Session s = open();
    s.write(section, key, value);
    return s.close();
}

std::optional<std::string> SaveFile::read_raw(const std::string& section, const std::string& key) const {
    return load().get(section, key);
}

std::vector<std::tuple<std::string, std::string, std::string>> SaveFile::entries() const {
    return load().entries();
}

} // namespace vel
