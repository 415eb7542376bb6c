// The atomic replacement of a file, with the POSIX calls that standard C++ lacks: fsync of the file
// and of its folder, a writability probe that cannot block, and the folder's lock.
#include "currency/FileReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>

namespace quorvel {
namespace {

// The failure of a replacement that the system refused with `error` (an errno value).
Failure failureOf(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return Failure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return Failure::PermissionDenied;
        default:
            return Failure::PathAccess;
    }
}

// Pushes the temporary file's bytes to the disk before the rename makes them the file.
std::optional<Failure> syncToDisk(std::FILE* file, const std::function<int(int)>& sync) {
    if (sync(::fileno(file)) == 0) return std::nullopt;
    // A file system that cannot sync is no reason to refuse the replacement.
    return errno == EINVAL ? std::nullopt : std::optional<Failure>(failureOf(errno));
}

// Makes the rename itself durable; a failure here changes nothing the user could act on.
void syncFolder(const std::filesystem::path& folder, const std::function<int(int)>& sync) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    sync(fd);
    ::close(fd);
}

// A stream buffer writing to a C file, keeping the failure of the first failed write.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(std::FILE* file) : m_file(file) {}
    const std::optional<Failure>& failure() const { return m_failure; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (std::fputc(c, m_file) == EOF) return fail();
        return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(size), m_file);
        if (written < static_cast<std::size_t>(size)) fail();
        return static_cast<std::streamsize>(written);
    }
    int sync() override { return std::fflush(m_file) == 0 ? 0 : (fail(), -1); }

private:
    int_type fail() {
        if (!m_failure) m_failure = failureOf(errno != 0 ? errno : EIO);
        return traits_type::eof();
    }
    std::FILE* m_file;
    std::optional<Failure> m_failure;
};

// The temporary file of a replacement: closed and removed unless it was renamed over the file.
struct TemporaryFile {
    std::filesystem::path path;
    std::FILE* file = nullptr;
    bool renamed = false;

    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (file != nullptr) std::fclose(file);
        std::error_code ignored;
        if (!path.empty() && !renamed) std::filesystem::remove(path, ignored);
    }

    // Creates a new file ".NAME.XXXXXX" beside `target`; "x" makes the creation fail rather than
    // open a file that already exists (another replacement's, or a link planted there).
    std::optional<Failure> create(const std::filesystem::path& target) {
        static constexpr char Letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device seed;
        std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            std::string name = "." + target.filename().string() + ".";
            for (int k = 0; k < 6; ++k) name += Letters[pick(random)];
            const std::filesystem::path candidate = target.parent_path() / name;
            errno = 0;
            file = std::fopen(candidate.c_str(), "wbx");
            if (file != nullptr) {
                path = candidate;
                return std::nullopt;
            }
            error = errno != 0 ? errno : EIO;
        }
        return failureOf(error);
    }

    // Flushes, syncs and closes the file.
    std::optional<Failure> finish(const std::function<int(int)>& sync) {
        std::optional<Failure> failure =
            std::fflush(file) == 0 ? std::nullopt : std::optional<Failure>(failureOf(errno));
        if (!failure) failure = syncToDisk(file, sync);
        const int closed = std::fclose(file);
        file = nullptr;
        if (!failure && closed != 0) failure = failureOf(errno);
        return failure;
    }
};

// The file that `path` leads to through its links: `path` itself when it is no link, the last
// link's target otherwise, which need not exist yet.
std::filesystem::path followLinks(std::filesystem::path path, std::error_code& error) {
    constexpr int MostLinks = 40;  // as many as the system itself follows
    for (int links = 0; links < MostLinks; ++links) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            error.clear();  // a path that does not exist is the file to create
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// Whether the regular file at `path` accepts writing: a read-only file refuses its replacement,
// as it refuses a write into it, although the folder would allow the rename. The probe creates
// nothing, changes nothing and cannot wait: should something other than a regular file have
// taken the name since it was looked at, the opening does not block (O_NONBLOCK), follows no
// link (O_NOFOLLOW) and the file is refused.
std::optional<Failure> probeWritable(const std::filesystem::path& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failureOf(errno);
    struct stat opened = {};
    std::optional<Failure> failure;
    if (::fstat(fd, &opened) != 0)
        failure = failureOf(errno);
    else if (!S_ISREG(opened.st_mode))
        failure = Failure::PathAccess;
    ::close(fd);
    return failure;
}

bool writeAll(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<Failure> replaceFile(const std::filesystem::path& path, std::string_view content,
                                   const ReplacementSeams& seams) {
    const std::function<int(int)> sync = seams.sync ? seams.sync : ::fsync;
    std::error_code error;
    const std::filesystem::path target = followLinks(path, error);
    if (error) return failureOf(error.value());

    // Only a regular file is replaced. A folder, a named pipe, a socket or a device is left as it
    // is, and looked at without opening it: opening a pipe waits for a reader that may never
    // come, and renaming over a device node would destroy it.
    const std::filesystem::file_status old = std::filesystem::symlink_status(target, error);
    const bool hadFile = std::filesystem::exists(old);
    if (hadFile && !std::filesystem::is_regular_file(old)) return Failure::PathAccess;
    if (hadFile) {
        if (std::optional<Failure> refused = probeWritable(target)) return refused;
    }

    TemporaryFile temporary;
    if (std::optional<Failure> failed = temporary.create(target)) return failed;
    if (hadFile) std::filesystem::permissions(temporary.path, old.permissions(), error);

    FileBuffer buffer(temporary.file);
    std::ostream out(&buffer);
    errno = 0;
    const bool written = seams.write ? seams.write(out, content) : writeAll(out, content);
    const int writerError = errno;
    if (written && out) out.flush();
    if (!written || !out) {
        if (buffer.failure()) return buffer.failure();
        return failureOf(writerError != 0 ? writerError : EIO);
    }
    if (std::optional<Failure> finished = temporary.finish(sync)) return finished;

    std::filesystem::rename(temporary.path, target, error);
    if (error) return failureOf(error.value());
    temporary.renamed = true;
    syncFolder(target.parent_path(), sync);
    return std::nullopt;
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
    m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FolderLock::~FolderLock() {
    // Closing the folder lets the lock go.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace quorvel
