// The atomic replacement of a file: the new bytes go to a temporary file beside it, which is synced
// and renamed over it, so the file is at every moment the old one or the new one, whole.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace quorvel {

// Writes bytes to the temporary file of a replacement; returns false when the write failed, with
// errno telling why when the writer knows (ENOSPC for a full disk). The default writes to the
// stream and flushes it; tests hand in one that fails part-way.
using ReplacementWriter = std::function<bool(std::ostream&, std::string_view)>;

// The error of a replacement refused because the file is no regular file (a named pipe, a socket,
// a device) or a link to one.
inline constexpr std::errc NotARegularFile = std::errc::no_such_device_or_address;

// Replaces the file at `path` by `content`, byte for byte, never rewriting it in place: the bytes
// go to a new temporary file ".NAME.XXXXXX" in the same folder (created exclusively), which is
// flushed, synced to disk and renamed over `path`; the folder is synced after the rename. After
// any failure or crash the old file is whole.
// - A file that does not exist yet is created. An existing one must be a regular file that
//   accepts writing: a read-only file refuses the replacement although its folder would allow
//   the rename. The new file takes the old one's permissions.
// - A `path` that is a link is replaced through it: the file at the end of the links is replaced,
//   in its own folder, and the links stay as they are.
// - A folder (EISDIR), a named pipe, a socket or a device (NotARegularFile), itself or at the end
//   of the links, is looked at without being opened, refused and left as it is, so no step waits
//   on anything but the disk. A loop of links gives ELOOP.
// Returns no error on success. On failure the temporary file is removed and the system's error is
// returned (errno values: ENOSPC, EACCES, EROFS, ENOENT for a missing folder, ...; EIO for a
// writer that failed without saying why). A writer that throws has its exception passed on, the
// temporary file removed.
std::error_code replaceFile(const std::filesystem::path& path, std::string_view content,
                            const ReplacementWriter& writer = {});

}  // namespace quorvel
