// Special files for tests, and calls run in a child process with a time limit.
#include "support/SpecialFiles.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace quorvel::test {

namespace fs = std::filesystem;

std::string makeFifo(const fs::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0 ? "" : std::strerror(errno);
}

// Making a device node normally takes root's rights, so a non-empty result is to be expected in an
// ordinary run.
std::string makeNullDevice(const fs::path& path) {
    // The node of the null device, in the scratch folder: opening it is harmless.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return "";
    return std::string("this process cannot make a device node (not root?): ") +
           std::strerror(errno);
}

std::string makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The length check keeps strcpy inside the fixed array, and ">=" leaves room for the closing
    // zero: with Linux's 108 bytes, a path of 107 characters passes and one of 108 is refused.
    if (path.native().size() >= sizeof address.sun_path) return "the socket's path is too long";
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return std::strerror(errno);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept before close(), which may overwrite errno.
    const int error = errno;
    ::close(fd);  // the socket's name stays in the folder
    return bound == 0 ? "" : std::strerror(error);
}

std::function<std::string(const fs::path&)> linkTo(std::string (*make)(const fs::path&)) {
    return [make](const fs::path& path) {
        const std::string why = make(path.parent_path() / "special");
        // The target is relative, so it is resolved from the link's own folder, where the node was
        // just made. The fixed name allows one such link a folder.
        if (why.empty()) fs::create_symlink("special", path);
        return why;
    };
}

std::optional<int> runInAChild(const std::function<int()>& call, std::chrono::milliseconds limit) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const int answer = call();
        const ssize_t written = ::write(channel[1], &answer, sizeof answer);
        ::_exit(written == sizeof answer ? 0 : 1);
    }
    ::close(channel[1]);
    std::optional<int> result;
    if (child < 0) {
        ::close(channel[0]);
        return result;
    }
    pollfd ready{channel[0], POLLIN, 0};
    int answer = 0;
    // A child that dies without writing also wakes poll(), since the parent has closed its own
    // writing end; read() then gives 0 bytes and the result stays empty. Killing before waitpid()
    // keeps that wait from blocking on a child that is still stuck.
    if (::poll(&ready, 1, static_cast<int>(limit.count())) == 1 &&
        ::read(channel[0], &answer, sizeof answer) == sizeof answer) {
        result = answer;
    } else {
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    return result;
}

}  // namespace quorvel::test
