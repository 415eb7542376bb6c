// A part of a test run as a user whom file permissions stop, also when the suite runs as root.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace quorvel::test {

namespace unprivileged {

// Hands each failed assertion of the child to the parent through a pipe: its line, the lengths of
// its file name and message, then both texts.
class FailureForwarder : public ::testing::EmptyTestEventListener {
public:
    explicit FailureForwarder(int fd) : m_fd(fd) {}
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        const std::string file = result.file_name() != nullptr ? result.file_name() : "";
        const std::string message = result.message();
        const std::int32_t header[3] = {result.line_number(),
                                        static_cast<std::int32_t>(file.size()),
                                        static_cast<std::int32_t>(message.size())};
        std::string record(reinterpret_cast<const char*>(header), sizeof header);
        record += file;
        record += message;
        for (std::size_t sent = 0; sent < record.size();) {
            const ssize_t written = ::write(m_fd, record.data() + sent, record.size() - sent);
            if (written <= 0) ::_exit(3);
            sent += static_cast<std::size_t>(written);
        }
    }

private:
    int m_fd;
};

// Reports the failures the child sent, at their own file and line.
inline void reportFailures(const std::string& records) {
    std::size_t at = 0;
    std::int32_t header[3];
    while (records.size() - at >= sizeof header) {
        std::memcpy(header, records.data() + at, sizeof header);
        at += sizeof header;
        const auto fileSize = static_cast<std::size_t>(header[1]);
        const auto messageSize = static_cast<std::size_t>(header[2]);
        if (records.size() - at < fileSize + messageSize) break;
        const std::string file = records.substr(at, fileSize);
        const std::string message = records.substr(at + fileSize, messageSize);
        at += fileSize + messageSize;
        ADD_FAILURE_AT(file.empty() ? "unknown file" : file.c_str(), header[0])
            << message << "\n(in the child running as an unprivileged user)";
    }
    if (at != records.size()) ADD_FAILURE() << "a failure of the child came cut short";
}

// In the child: takes the user "nobody" (uid 65534 where no such user is listed) with its group
// and no other, and makes `folder` that user's. Returns why it could not, or an empty text.
inline std::string becomeNobody(const std::filesystem::path& folder) {
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    if (::chown(folder.c_str(), uid, gid) != 0)
        return "cannot give " + folder.string() + " to nobody: " + std::strerror(errno);
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return std::string("cannot become nobody: ") + std::strerror(errno);
    if (::geteuid() == 0 || ::getuid() == 0) return "still root after setuid";
    return "";
}

}  // namespace unprivileged

// Runs `body` in a forked child whose working folder is `folder`, as a user whom permissions stop:
// as root the child becomes "nobody" (folder given to it first), as any other user it stays that
// user. The working folder is entered before the user changes, so the folders above it need not
// be open to that user: `body` reaches the folder's files by relative paths only. The failed
// assertions of `body` are reported here, at their file and line; a child that cannot drop its
// rights, throws or dies fails the test.
inline void runUnprivileged(const std::filesystem::path& folder,
                            const std::function<void()>& body) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0) << std::strerror(errno);
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        listeners.Append(new unprivileged::FailureForwarder(channel[1]));
        if (::chdir(folder.c_str()) != 0) {
            ADD_FAILURE() << "cannot enter " << folder << ": " << std::strerror(errno);
            ::_exit(1);
        }
        if (::geteuid() == 0) {
            if (const std::string why = unprivileged::becomeNobody(folder); !why.empty()) {
                ADD_FAILURE() << why;
                ::_exit(1);
            }
        }
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the child threw: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "the child threw";
        }
        ::_exit(0);  // no destructor of the parent's objects runs in the child
    }
    ::close(channel[1]);
    std::string records;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        records.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    unprivileged::reportFailures(records);
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the unprivileged child died of signal " << WTERMSIG(status);
    else if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && records.empty()))
        ADD_FAILURE() << "the unprivileged child ended with status " << status;
}

}  // namespace quorvel::test
