// A library that a system test preloads into the real program (LD_PRELOAD) to see its saves from
// outside: every fsync, fdatasync and rename the program makes is passed on to the C library and
// written as one line to the file named by QUORVEL_SYNC_LOG, in the order they happen:
//   fsync PATH KIND SIZE INODE      (KIND: file, folder or other; SIZE and INODE of the node
//   synced) fdatasync PATH KIND SIZE INODE rename FROM TO RESULT           (RESULT: the call's
//   return value)
// Paths are absolute (a relative one is taken from the working directory); the node of a
// descriptor is named as /proc/self/fd shows it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string absolute(const char* path) {
    if (path == nullptr) return "(null)";
    if (path[0] == '/') return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) return path;
    return std::string(folder) + "/" + path;
}

std::string nodeOf(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length < 0) return "(unknown)";
    path[length] = '\0';
    std::string line = path;
    struct stat info = {};
    if (::fstat(fd, &info) != 0) return line + " other 0 0";
    const char* kind = S_ISREG(info.st_mode) ? "file" : S_ISDIR(info.st_mode) ? "folder" : "other";
    return line + " " + kind + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_ino);
}

void log(const std::string& line) {
    const char* file = std::getenv("QUORVEL_SYNC_LOG");
    if (file == nullptr) return;
    const int saved = errno;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
        ::close(fd);
    }
    errno = saved;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    log("fsync " + nodeOf(fd));
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    log("fdatasync " + nodeOf(fd));
    return real(fd);
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const std::string fromPath = absolute(from);
    const std::string toPath = absolute(to);
    const int result = real(from, to);
    const int error = errno;
    log("rename " + fromPath + " " + toPath + " " + std::to_string(result));
    errno = error;
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    const int error = errno;
    // Relative to a folder descriptor other than the working directory: named as given.
    const bool atCwd = fromFolder == AT_FDCWD && toFolder == AT_FDCWD;
    log("rename " + (atCwd ? absolute(from) : std::string(from)) + " " +
        (atCwd ? absolute(to) : std::string(to)) + " " + std::to_string(result));
    errno = error;
    return result;
}

}  // extern "C"
