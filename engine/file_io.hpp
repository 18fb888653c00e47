#pragma once
// Reading a small file whole, and replacing it so that a crash, a power loss or a full disk
// leaves either the old file or the new one, never a torn one.
//
// Replacing writes a temporary file beside the target, with a name no one can guess,
// created exclusively (never opening what is already there, so never following a link
// planted at that name), flushes it to the disk, renames it over the target and flushes
// the folder. POSIX systems use open(O_EXCL|O_NOFOLLOW) and fsync (F_FULLFSYNC on Apple
// systems, where fsync stops at the drive's cache); Windows uses CreateFileW(CREATE_NEW),
// FlushFileBuffers and MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
#include <cstddef>
#include <functional>
#include <string>

namespace vel {

// The steps where a read or a replace can fail; tests inject failures at any of them
// (an I/O error part-way through a read, a full disk, a rename refused) without needing
// a broken disk, or a user that root's permissions cannot override.
enum class FileStep { open, read, create, write, flush, rename };
// Returns 0 to let the step run, or an error number (EIO, ENOSPC, EACCES, ...) that the
// step then fails with.
using FaultFn = std::function<int(FileStep)>;

struct FileRead {
    enum class Status {
        ok,          // `text` holds the whole file
        missing,     // nothing is there
        unreadable,  // something is there, but could not be read in full (see `why`)
        too_large,   // a file above the limit: not read at all
    };
    Status status = Status::missing;
    std::string text;
    std::string why;   // what went wrong, for a message ("Permission denied", ...)
};

// Reads the regular file at `path` whole. A folder, a FIFO or a device at the path is
// unreadable (and never blocks); so is a file whose read fails part-way.
FileRead read_whole_file(const std::string& path, std::size_t limit, const FaultFn& fault = {});

// Replaces dir/name with `data` as described above. True once the new file is in place.
// Where dir/name is a symbolic link (or a chain of them) the file it leads to is replaced,
// beside itself and in the same way, and the link stays (on POSIX systems).
// On false nothing at dir/name has changed, no temporary file is left, and `why` (when
// given) says what failed. On POSIX systems the new file keeps the permission bits of the
// one it replaces (on Windows it takes the folder's, as any new file does).
bool replace_file(const std::string& dir, const std::string& name, const std::string& data,
                  std::string* why = nullptr, const FaultFn& fault = {});

// Writes dir/name with `data` the same way, but only where nothing is at that name yet: an
// existing file (or link, or folder) stays as it is and the result is `taken`. The new file
// appears whole or not at all. For files the game adds beside the user's own (the shared
// pictures), which it never overwrites.
enum class NewFile { created, taken, failed };
NewFile create_new_file(const std::string& dir, const std::string& name, const std::string& data,
                        std::string* why = nullptr, const FaultFn& fault = {});

// Removes the temporary files of `name` that an interrupted replace left in `dir`
// (`name.tmp-*`, and the fixed `name.tmp` of older versions). Only files and links are
// removed, never what a link points to, and never a folder. Where dir/name is a link, beside
// the file it leads to only files of exactly the temporary names a replace makes go.
void remove_stale_temporaries(const std::string& dir, const std::string& name);

// The prefix of the temporary files of `name`.
std::string temporary_prefix(const std::string& name);

} // namespace vel
