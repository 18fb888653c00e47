#pragma once
// Sharing on a desktop, which has no share sheet: the snapshot is copied into the user's
// Pictures folder under a name of its own, the text goes on the clipboard, and one message
// says what happened and where the picture went. The pieces that touch no window are here.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace vel {

// The user's Pictures folder, "" when there is none: on Linux XDG_PICTURES_DIR (from the
// environment, else from the XDG user-dirs file), else ~/Pictures; FOLDERID_Pictures on
// Windows; ~/Pictures on macOS. Only a folder that exists counts. `env` reads the
// environment (tests give their own).
using EnvFn = std::function<std::string(const char* name)>;
std::string pictures_folder(const EnvFn& env);
std::string pictures_folder();

// "VELMORA 2026-12-23 20-41-07.png" for the `n`th try at that second (" (2)" from the second).
std::string shared_picture_name(const std::tm& local, int n);

// Writes the snapshot's bytes into `folder` under the first free dated name; never over a file
// that is there. `path` is where it went, or empty with `why` saying what failed.
struct KeptPicture {
    std::string path;
    std::string why;
};
KeptPicture keep_shared_picture(const std::vector<unsigned char>& png, const std::string& folder, const std::tm& local);

// What a desktop share did, as the name the share sheet's report gives it, its lines broken by
// '#' as the game draws them; `completed` is false when neither the text nor the picture went
// anywhere (then the name says why).
struct DesktopShare {
    bool completed = false;
    std::string name;
};
DesktopShare describe_desktop_share(bool had_picture, const KeptPicture& picture, bool text_copied,
                                    const std::string& clipboard_why);

} // namespace vel
