#include "engine/file_io.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vel {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Our paths are UTF-8 everywhere; std::filesystem would read a plain std::string in the
// ANSI code page on Windows.
std::filesystem::path fs_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

std::string join(const std::string& dir, const std::string& name) {
    return (dir.empty() ? std::string(".") : dir) + "/" + name;
}

int injected(const FaultFn& fault, FileStep step) { return fault ? fault(step) : 0; }

std::string error_text(int e) { return std::generic_category().message(e); }

// A name for a temporary file that another program cannot guess in advance.
std::string random_suffix() {
    static const std::uint64_t base = [] {
        std::uint64_t s = 0x9E3779B97F4A7C15ull;
        try {
            std::random_device rd;
            s ^= (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
        } catch (...) {
            // no random device: the clock and the counter below still differ per call
        }
        return s;
    }();
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x = base ^ static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (counter.fetch_add(1) * 0xBF58476D1CE4E5B9ull);
    // splitmix64 finaliser
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 12; ++i) {
        out += digits[x % 36];
        x /= 36;
    }
    return out;
}

FileRead failed(FileRead::Status status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

std::string too_large_text(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
}

#ifdef _WIN32

std::wstring widen(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string win_error_text(DWORD e) { return std::system_category().message(static_cast<int>(e)); }

} // namespace

FileRead read_whole_file(const std::string& path, std::size_t limit, const FaultFn& fault) {
    if (int e = injected(fault, FileStep::open)) {
        if (e == ENOENT) return failed(FileRead::Status::missing, "");
        return failed(FileRead::Status::unreadable, error_text(e));
    }
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return failed(FileRead::Status::missing, "");
        // A folder at the path ends here too (access denied without backup semantics).
        return failed(FileRead::Status::unreadable, win_error_text(e));
    }
    struct Closer { HANDLE h; ~Closer() { CloseHandle(h); } } closer{h};
    if (GetFileType(h) != FILE_TYPE_DISK) return failed(FileRead::Status::unreadable, "not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return failed(FileRead::Status::unreadable, win_error_text(GetLastError()));
    if (static_cast<unsigned long long>(size.QuadPart) > limit)
        return failed(FileRead::Status::too_large, too_large_text(limit));
    FileRead r;
    r.status = FileRead::Status::ok;
    char buf[kChunk];
    for (;;) {
        if (int e = injected(fault, FileStep::read)) return failed(FileRead::Status::unreadable, error_text(e));
        DWORD got = 0;
        if (!ReadFile(h, buf, static_cast<DWORD>(sizeof buf), &got, nullptr))
            return failed(FileRead::Status::unreadable, win_error_text(GetLastError()));
        if (got == 0) break;
        if (r.text.size() + got > limit) return failed(FileRead::Status::too_large, too_large_text(limit));
        r.text.append(buf, got);
    }
    return r;
}

namespace {

// Writes `data` to a fresh temporary file beside dir/name and moves it there: over what is
// there when `replace`, else only to a free name (`taken` when it is not).
NewFile write_and_move(const std::string& dir, const std::string& name, const std::string& data, std::string* why,
                       const FaultFn& fault, bool replace) {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return NewFile::failed;
    };
    const std::string target = join(dir, name);
    const std::wstring wtarget = widen(target);

    // CREATE_NEW fails on anything already at the name, a link included.
    std::string tmp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        if (int e = injected(fault, FileStep::create)) return fail(error_text(e));
        tmp = join(dir, temporary_prefix(name) + random_suffix());
        h = CreateFileW(widen(tmp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail(win_error_text(GetLastError()));
    }
    if (h == INVALID_HANDLE_VALUE) return fail("no free temporary name");
    const std::wstring wtmp = widen(tmp);
    auto abandon = [&](std::string text) {
        DeleteFileW(wtmp.c_str());
        return fail(std::move(text));
    };

    size_t done = 0;
    while (done < data.size()) {
        if (int e = injected(fault, FileStep::write)) { CloseHandle(h); return abandon(error_text(e)); }
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(h, data.data() + done, chunk, &written, nullptr) || written == 0) {
            DWORD e = GetLastError();
            CloseHandle(h);
            return abandon(win_error_text(e));
        }
        done += written;
    }
    if (int e = injected(fault, FileStep::flush)) { CloseHandle(h); return abandon(error_text(e)); }
    if (!FlushFileBuffers(h)) {
        DWORD e = GetLastError();
        CloseHandle(h);
        return abandon(win_error_text(e));
    }
    if (!CloseHandle(h)) return abandon(win_error_text(GetLastError()));

    // Write-through: the call returns only once the move is on the disk, folder entry and all.
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (int e = injected(fault, FileStep::rename)) return abandon(error_text(e));
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(wtmp.c_str(), wtarget.c_str(), flags)) {
        const DWORD e = GetLastError();
        if (!replace && (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)) {
            DeleteFileW(wtmp.c_str());
            return NewFile::taken;
        }
        return abandon(win_error_text(e));
    }
    return NewFile::created;
}

} // namespace

#else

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

// Makes the rename itself durable. The new file is already in place by now, so a
// failure here changes nothing the game could act on.
void flush_folder(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    flush_fd(fd);
    ::close(fd);
}

} // namespace

FileRead read_whole_file(const std::string& path, std::size_t limit, const FaultFn& fault) {
    int fd = -1;
    if (int e = injected(fault, FileStep::open)) {
        errno = e;
    } else {
        // Non-blocking, so that a FIFO at the path cannot hang the game; a regular file
        // reads the same either way.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return failed(FileRead::Status::missing, "");
        return failed(FileRead::Status::unreadable, error_text(e));
    }
    struct Closer { int fd; ~Closer() { ::close(fd); } } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(FileRead::Status::unreadable, error_text(errno));
    if (!S_ISREG(st.st_mode)) return failed(FileRead::Status::unreadable, "not a regular file");
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return failed(FileRead::Status::too_large, too_large_text(limit));

    FileRead r;
    r.status = FileRead::Status::ok;
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[kChunk];
    for (;;) {
        if (int e = injected(fault, FileStep::read)) return failed(FileRead::Status::unreadable, error_text(e));
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(FileRead::Status::unreadable, error_text(errno));
        if (n == 0) break;
        // The file may grow while we read it.
        if (r.text.size() + static_cast<size_t>(n) > limit) return failed(FileRead::Status::too_large, too_large_text(limit));
        r.text.append(buf, static_cast<size_t>(n));
    }
    return r;
}

namespace {

// Where a write of dir/name lands: dir/name itself, or, when a symbolic link is there, the
// file it leads to (through a chain of links, each read against the folder it stands in), as
// its folder and its name. Nothing needs to be at the end of the chain: a link to a file not
// made yet leads to where it will be. False, with the error in `e`, for a chain that loops.
bool write_target(const std::string& dir, const std::string& name, std::string& out_dir, std::string& out_name, int& e) {
    std::string path = join(dir, name);
    for (int hops = 0; hops < 40; ++hops) {   // the system's own limit of links in a row
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            const size_t slash = path.rfind('/');
            out_dir = slash == 0 ? "/" : path.substr(0, slash);
            out_name = path.substr(slash + 1);
            return true;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n <= 0) {
            e = n < 0 ? errno : ENOENT;
            return false;
        }
        to.resize(static_cast<size_t>(n));
        if (to.front() != '/') to = path.substr(0, path.rfind('/') + 1) + to;
        path = to;
    }
    e = ELOOP;
    return false;
}

// Writes `data` to a fresh temporary file beside dir/name and moves it there: over what is
// there when `replace`, else only to a free name (`taken` when it is not). A replace of a
// symbolic link replaces the file the link leads to, beside that file, and the link stays.
NewFile write_and_move(const std::string& link_dir, const std::string& link_name, const std::string& data,
                       std::string* why, const FaultFn& fault, bool replace) {
    auto fail = [&](int e) {
        if (why) *why = error_text(e);
        return NewFile::failed;
    };
    std::string dir = link_dir, name = link_name;
    if (int e = 0; replace && !write_target(link_dir, link_name, dir, name, e)) return fail(e);
    const std::string target = join(dir, name);

    // O_EXCL refuses anything already at the name, a link included (O_NOFOLLOW says so
    // twice); a fresh random name is tried when one is taken.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        if (int e = injected(fault, FileStep::create)) return fail(e);
        tmp = join(dir, temporary_prefix(name) + random_suffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(tmp.c_str());   // ours: created above, and unlink never follows a link
        return fail(e);
    };

    // The player's own choice of permissions on the file outlives the rewrite.
    struct stat old {};
    if (replace && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);

    size_t done = 0;
    while (done < data.size()) {
        if (int e = injected(fault, FileStep::write)) return abandon(e);
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon(errno);
        if (n == 0) return abandon(EIO);
        done += static_cast<size_t>(n);
    }
    if (int e = injected(fault, FileStep::flush)) return abandon(e);
    if (!flush_fd(fd)) return abandon(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return fail(e);
    }

    int e = injected(fault, FileStep::rename);
    if (e == 0 && replace && ::rename(tmp.c_str(), target.c_str()) != 0) e = errno;
    if (e == 0 && !replace) {
        // A hard link refuses a taken name, and the file appears whole. Where the file system
        // has no hard links (FAT on a memory card), a rename after a look is the best there is.
        if (::link(tmp.c_str(), target.c_str()) == 0) {
            ::unlink(tmp.c_str());
        } else {
            const int le = errno;
            struct stat there {};
            if (le == EEXIST || ::lstat(target.c_str(), &there) == 0) {
                ::unlink(tmp.c_str());
                return NewFile::taken;
            }
            const bool no_links = le == EPERM || le == ENOTSUP || le == ENOSYS || le == EMLINK;
            if (!no_links) e = le;
            else if (::rename(tmp.c_str(), target.c_str()) != 0) e = errno;
        }
    }
    if (e != 0) {
        ::unlink(tmp.c_str());
        return fail(e);
    }
    flush_folder(dir);
    return NewFile::created;
}

} // namespace

#endif

// Both writers are write_and_move, the one of this system: a temporary file beside the
// target, flushed, then moved over it (or, for a new file, only to a name still free).
bool replace_file(const std::string& dir, const std::string& name, const std::string& data, std::string* why,
                  const FaultFn& fault) {
    return write_and_move(dir, name, data, why, fault, true) == NewFile::created;
}

NewFile create_new_file(const std::string& dir, const std::string& name, const std::string& data, std::string* why,
                        const FaultFn& fault) {
    return write_and_move(dir, name, data, why, fault, false);
}

std::string temporary_prefix(const std::string& name) { return name + ".tmp-"; }

namespace {
void remove_temporaries_beside(const std::string& dir, const std::string& name, bool elsewhere);
}

void remove_stale_temporaries(const std::string& dir, const std::string& name) {
    remove_temporaries_beside(dir, name, false);
#ifndef _WIN32
    // A file reached through a link is replaced beside itself: what an interrupted write left
    // is there, in a folder that need not be the game's.
    std::string target_dir, target_name;
    if (int e = 0; write_target(dir, name, target_dir, target_name, e) &&
                   (target_dir != (dir.empty() ? "." : dir) || target_name != name))
        remove_temporaries_beside(target_dir, target_name, true);
#endif
}

namespace {
// In the save folder every temporary name of `name` is ours; `elsewhere` (a folder a link
// leads to) only the files of exactly the names this version makes: the prefix and twelve
// letters and digits.
void remove_temporaries_beside(const std::string& dir, const std::string& name, bool elsewhere) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string prefix = temporary_prefix(name);
    const std::string old_fixed = name + ".tmp";
    for (fs::directory_iterator it(fs_path(dir.empty() ? "." : dir), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u = it->path().filename().u8string();
        const std::string file(u.begin(), u.end());
        if (file != old_fixed && file.rfind(prefix, 0) != 0) continue;
        if (elsewhere && (file.size() != prefix.size() + 12 ||
                          file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", prefix.size()) != std::string::npos))
            continue;
        std::error_code sec;
        const fs::file_status s = it->symlink_status(sec);
        if (sec || !(fs::is_regular_file(s) || (fs::is_symlink(s) && !elsewhere))) continue;
        fs::remove(it->path(), sec);   // a link goes, what it points to stays
    }
}

} // namespace

} // namespace vel
