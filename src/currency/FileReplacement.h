// The atomic replacement of a file: the new bytes go to a temporary file beside it, which is synced
// and renamed over it, so the file is at every moment the old one or the new one, whole.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "currency/Failure.h"

namespace quorvel {

// The calls of a replacement that tests watch or make fail; each one left empty is the real one.
struct ReplacementSeams {
    // Writes bytes to the temporary file; false when the write failed, with errno telling why
    // when the writer knows (ENOSPC for a full disk). The real one writes to the stream and
    // flushes it.
    std::function<bool(std::ostream&, std::string_view)> write = {};
    // Pushes an open file's or folder's data to the disk: 0, or -1 with errno telling why. The
    // real one is fsync.
    std::function<int(int fd)> sync = {};
};

// Replaces the file at `path` by `content`, byte for byte, never rewriting it in place: the bytes
// go to a new temporary file ".NAME.XXXXXX" in the same folder (created exclusively), which is
// flushed, synced to disk and renamed over `path`; the folder is synced after the rename. After
// any failure or crash the old file is whole.
// - A file that does not exist yet is created. An existing one must be a regular file that
//   accepts writing: a read-only file refuses the replacement although its folder would allow
//   the rename. The new file takes the old one's permissions.
// - A `path` that is a link is replaced through it: the file at the end of the links is replaced,
//   in its own folder, and the links stay as they are.
// - A folder, a named pipe, a socket or a device, itself or at the end of the links, is looked at
//   without being opened, refused and left as it is, so no step waits on anything but the disk.
// Returns nothing on success. On failure the temporary file is removed and the failure is given
// where the system's error is known: DiskFull (no space, quota), PermissionDenied (access refused,
// read-only file system) or PathAccess (anything else: no regular file, a loop of links, a
// missing folder, a writer that failed without saying why). A writer that throws has its
// exception passed on, the temporary file removed.
std::optional<Failure> replaceFile(const std::filesystem::path& path, std::string_view content,
                                   const ReplacementSeams& seams = {});

// A lock on a folder that the saves of this program hold while they read a file of it again and
// replace it, so that of two saves made at the same moment the later reads what the earlier wrote.
// The lock is advisory (flock): only the programs that take it wait for it. It is waited for
// `patience` at most; a folder that cannot be locked (a file system without locks, or a holder
// that does not let go) leaves the caller unlocked, its replacement as whole as ever.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder,
                        std::chrono::milliseconds patience = std::chrono::seconds(2));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

}  // namespace quorvel
