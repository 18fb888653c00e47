#pragma once
// The one folder a fuzz target writes in: made once per run (in memory where there is a
// /dev/shm, so that flushing a file costs nothing), emptied before every input, removed at
// exit. (The name is never destroyed, so that the exit handler can still use it.)
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vel::fuzz {

inline const std::string& folder() {
    static const std::string* dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* pattern = new std::string((base / "velmora-fuzz-XXXXXX").string());
        if (!mkdtemp(pattern->data())) std::abort();
        std::atexit([] { std::error_code e; fs::remove_all(folder(), e); });
        return pattern;
    }();
    return *dir;
}

// The folder, emptied of what the last input left.
inline const std::string& empty_folder() {
    for (const auto& e : std::filesystem::directory_iterator(folder())) std::filesystem::remove_all(e.path());
    return folder();
}

} // namespace vel::fuzz
