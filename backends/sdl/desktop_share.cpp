/*
 * Finds the user's Pictures folder, writes a picture there under a dated name, and words the
 * outcome of the share for the player. The three steps share no state: the folder lookup returns a
 * path or "", the writer takes a folder and returns a KeptPicture, and the description takes that
 * result with the clipboard's. Nothing here throws away a reason for failure, since each one
 * travels on as text into the final message.
 */
#include "backends/sdl/desktop_share.hpp"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "engine/file_io.hpp"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace vel {

namespace {

constexpr std::size_t kSmallFile = 64 * 1024;

// The path goes in as UTF-8 through u8string, so on Windows it is not read in the local code page.
// With the error code given, a missing or forbidden path is simply no folder instead of an
// exception.
bool is_folder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
}

// A lone "/" is kept, since emptying it would turn the root into no path at all.
std::string trim_slashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// XDG_PICTURES_DIR="$HOME/Pictures" from the user-dirs file: "$HOME" only at the start,
// otherwise an absolute path; "" for anything else. A value of $HOME itself means the
// folder is switched off.
std::string user_dirs_pictures(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        size_t at = line.find_first_not_of(" \t");
        // The key must be the first thing after the blanks, so a line commented out with '#' does
        // not match.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string v = line.substr(at + key.size());
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.pop_back();
        // The size check keeps a single quote mark from passing as both the opening and the
        // closing one.
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
        v = v.substr(1, v.size() - 2);
        // Size 5 is "$HOME" alone. With home "/home/ann", "$HOME/Bilder" becomes
        // "/home/ann/Bilder"; "$HOMEWORK/x" has 'W' at index 5, so it is not replaced and the next
        // test skips it.
        if (v.rfind("$HOME", 0) == 0 && (v.size() == 5 || v[5] == '/')) v = home + v.substr(5);
        else if (v.empty() || v.front() != '/') continue;
        found = v;   // the last one counts, as for the shell that reads the file
    }
    // Both sides are trimmed, so "$HOME/" counts as the home folder just as "$HOME" does.
    if (!found.empty() && trim_slashes(found) == trim_slashes(home)) return "";
    return found;
}

} // namespace

std::string pictures_folder(const EnvFn& env) {
#ifdef _WIN32
    (void)env;
    PWSTR wide = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK && wide) {
        // The length -1 makes the count include the closing zero: a path of 7 ASCII characters
        // gives n = 8 and a string of 7. A count of 1 is an empty path and 0 a failed conversion;
        // both leave `out` empty.
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            out.assign(static_cast<size_t>(n - 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
        }
    }
    // The shell allocates this string and the caller must free it, whether the call succeeded or
    // not; a null pointer is fine here.
    CoTaskMemFree(wide);
    return is_folder(out) ? out : "";
#else
    const std::string home = env("HOME");
#ifndef __APPLE__
    const std::string from_env = env("XDG_PICTURES_DIR");
    // A relative path or one that is no folder does not end the search: the user-dirs file is
    // tried next.
    if (!from_env.empty() && from_env.front() == '/' && is_folder(from_env)) return trim_slashes(from_env);
    std::string config = env("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path here, so it falls back to ~/.config as an unset one
    // does.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        const FileRead r = read_whole_file(config + "/user-dirs.dirs", kSmallFile);
        if (r.status == FileRead::Status::ok) {
            const std::string dir = user_dirs_pictures(r.text, home);
            if (is_folder(dir)) return trim_slashes(dir);
        }
    }
#endif
    if (!home.empty() && home.front() == '/' && is_folder(home + "/Pictures")) return trim_slashes(home) + "/Pictures";
    return "";
#endif
}

std::string pictures_folder() {
    return pictures_folder([](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    });
}

std::string shared_picture_name(const std::tm& t, int n) {
    char stamp[64];
    // Hyphens part the hours, minutes and seconds because Windows allows no colon in a file name.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &t);
    std::string name = std::string("VELMORA ") + stamp;
    if (n > 1) name += " (" + std::to_string(n) + ")";
    return name + ".png";
}

KeptPicture keep_shared_picture(const std::vector<unsigned char>& png, const std::string& folder, const std::tm& local) {
    KeptPicture out;
    const std::string bytes(png.begin(), png.end());
    // Each try keeps the same time and changes only the number, so a second share within one
    // second gets " (2)". Only a taken name leads to another try; any other failure would meet the
    // next name too and ends the loop with its reason.
    for (int n = 1; n <= 100; ++n) {
        const std::string name = shared_picture_name(local, n);
        std::string why;
        switch (create_new_file(folder, name, bytes, &why)) {
        case NewFile::created: out.path = folder + "/" + name; return out;
        case NewFile::taken: continue;
        case NewFile::failed: out.why = why; return out;
        }
    }
    out.why = "no free name";
    return out;
}

DesktopShare describe_desktop_share(bool had_picture, const KeptPicture& picture, bool text_copied,
                                    const std::string& clipboard_why) {
    DesktopShare s;
    // An empty path means either no picture or one that failed to save; `had_picture` tells the
    // two apart in the wording below.
    const bool kept = !picture.path.empty();
    s.completed = text_copied || kept;
    // The lines break where they are read best, and the picture's path stands on a line of
    // its own, never at the end, where the message's full stop would seem part of it.
    if (text_copied && kept) {
        s.name = "your pictures and the clipboard: the picture is saved as#" + picture.path +
                 "#and the text is ready to paste";
    } else if (text_copied) {
        s.name = "the clipboard: the text is ready to paste";
        s.name += had_picture ? ",#but the picture could not be saved (" + picture.why + ")"
                              : "#(there was no picture to save)";
    } else if (kept) {
        s.name = "your pictures: the picture is saved as#" + picture.path +
                 "#but the text could not be put on the clipboard (" + clipboard_why + ")";
    } else {
        // The one case with `completed` false. Its text is a whole sentence with its own full
        // stop, while the other three end without one.
        s.name = "Could not share the result:#the text could not be put on the clipboard (" + clipboard_why + ")";
        s.name += had_picture ? ",#and the picture could not be saved (" + picture.why + ")." : ".";
    }
    return s;
}

} // namespace vel
