// Tests of the atomic replacement of a file: the bytes and permissions it leaves, a writer failing
// half-way, links, what is no regular file, and read-only files and folders.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "currency/FileReplacement.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

const std::string OldBytes = "6.55957\r\n1.1789\r\n0.0195583\r\n";
const std::string NewBytes = "53.\r\n007.\r\n1.5\r\n\r\n";

// The names in a folder, to see that a replacement leaves no temporary file behind.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(FileReplacement, ReplacesALongerFileAndKeepsItsPermissions) {
    TempFolder folder;
    folder.write(std::string(10000, '9') + "\r\n");
    const fs::path file = folder.path() / "Change.txt";
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, perms);
    ASSERT_EQ(replaceFile(file, NewBytes), std::error_code());
    EXPECT_EQ(folder.read(), NewBytes);
    EXPECT_EQ(fs::status(file).permissions(), perms);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Change.txt"});
}

TEST(FileReplacement, AFailingWriterLeavesTheOldFileWholeAndNoTemporaryFile) {
    TempFolder folder;
    const fs::path file = folder.path() / "Change.txt";
    // Writes half the bytes, checks that the old file is still whole, then fails with `error`.
    const auto failingHalfWay = [&](int error) {
        return [&folder, error](std::ostream& out, std::string_view bytes) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
            out.flush();
            EXPECT_EQ(folder.read(), OldBytes) << "the old file was touched while writing";
            errno = error;
            return false;
        };
    };
    struct Case {
        std::string name;
        ReplacementWriter writer;
        std::optional<std::errc> expected;  // nothing: the writer's exception comes through
    };
    const Case cases[] = {
        {"full disk", failingHalfWay(ENOSPC), std::errc::no_space_on_device},
        {"refused", failingHalfWay(EACCES), std::errc::permission_denied},
        {"read-only file system", failingHalfWay(EROFS), std::errc::read_only_file_system},
        {"an input/output error", failingHalfWay(EIO), std::errc::io_error},
        {"no reason given", failingHalfWay(0), std::errc::io_error},
        {"a writer that throws",
         [](std::ostream& out, std::string_view bytes) -> bool {
             out.write(bytes.data(), 3);
             throw std::runtime_error("broken");
         },
         std::nullopt},
        {"a writer that writes nothing but fails the stream",
         [](std::ostream& out, std::string_view) {
             out.setstate(std::ios::badbit);
             return true;
         },
         std::errc::io_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(OldBytes);
        if (c.expected)
            EXPECT_EQ(replaceFile(file, NewBytes, c.writer), *c.expected);
        else
            EXPECT_THROW(replaceFile(file, NewBytes, c.writer), std::runtime_error);
        EXPECT_EQ(folder.read(), OldBytes);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Change.txt"});
    }
}

TEST(FileReplacement, ALinkIsReplacedThroughIt) {
    // The link's target, relative to the folder as links usually are; it may not exist yet.
    struct Case {
        std::string name;
        bool targetExists;
    };
    const Case cases[] = {{"a link to a file", true}, {"a link to a file not made yet", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        fs::create_directory(root.path() / "shared");
        if (c.targetExists) root.write("old", "shared/rates.txt");
        fs::create_directory(root.path() / "work");
        const fs::path link = root.path() / "work" / "Change.txt";
        fs::create_symlink("../shared/rates.txt", link);

        ASSERT_EQ(replaceFile(link, NewBytes), std::error_code());
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(fs::read_symlink(link), fs::path("../shared/rates.txt"));
        EXPECT_EQ(root.read("shared/rates.txt"), NewBytes);
        EXPECT_EQ(namesIn(root.path() / "shared"), std::set<std::string>{"rates.txt"});
        EXPECT_EQ(namesIn(root.path() / "work"), std::set<std::string>{"Change.txt"});
    }
}

TEST(FileReplacement, AReadOnlyFolderOrFileRefusesTheReplacement) {
    // Permissions do not stop root: the cases run as a user they stop.
    TempFolder folder;
    test::runUnprivileged(folder.path(), [] {
        struct Case {
            std::string name;
            fs::perms folderPerms;
            fs::perms filePerms;
        };
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
        const Case cases[] = {
            {"read-only folder", readOnly, fs::perms::owner_read | fs::perms::owner_write},
            {"read-only file", fs::perms::owner_all, fs::perms::owner_read},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            fs::permissions(".", fs::perms::owner_all);
            writeBytes("Change.txt", OldBytes);
            fs::permissions("Change.txt", c.filePerms);
            fs::permissions(".", c.folderPerms);
            EXPECT_EQ(replaceFile("Change.txt", NewBytes), std::errc::permission_denied);
            fs::permissions(".", fs::perms::owner_all);
            EXPECT_EQ(bytesOf("Change.txt"), OldBytes);
            EXPECT_EQ(namesIn("."), std::set<std::string>{"Change.txt"});
            fs::permissions("Change.txt", fs::perms::owner_all);
        }
    });
}

// ---- Replacing what is no regular file --------------------------------------------------------

std::string describeNode(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::strerror(errno);
    std::string kind;
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            kind = "file '" + bytesOf(path) + "'";
            break;
        case S_IFDIR:
            kind = "folder";
            break;
        case S_IFLNK:
            kind = "link to " + fs::read_symlink(path).string();
            break;
        case S_IFIFO:
            kind = "named pipe";
            break;
        case S_IFSOCK:
            kind = "socket";
            break;
        case S_IFCHR:
            kind = "character device " + std::to_string(major(info.st_rdev)) + ":" +
                   std::to_string(minor(info.st_rdev));
            break;
        default:
            kind = "other";
    }
    return kind + ", inode " + std::to_string(info.st_ino);
}

// What a refused replacement must leave as it was: every name under the folder, with its kind, its
// inode, a file's bytes, the device it stands for and where it links to.
// Links are not followed, so a loop of them is listed as a link.
void addNodes(const fs::path& folder, const fs::path& under,
              std::map<std::string, std::string>& nodes) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path name = under / entry.path().filename();
        nodes[name.string()] = describeNode(entry.path());
        if (fs::is_directory(fs::symlink_status(entry.path()))) addNodes(entry.path(), name, nodes);
    }
}

std::map<std::string, std::string> folderNodes(const fs::path& folder) {
    std::map<std::string, std::string> nodes;
    addNodes(folder, "", nodes);
    return nodes;
}

// A replacement run in a child process, so that one waiting forever (on a pipe without a reader)
// fails the test after `limit` instead of stalling the suite. The error's number, 0 for success;
// nothing when the child did not answer in time.
std::optional<int> replaceInAChild(const fs::path& path, std::chrono::milliseconds limit) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const int error = replaceFile(path, NewBytes).value();
        const ssize_t written = ::write(channel[1], &error, sizeof error);
        ::_exit(written == sizeof error ? 0 : 1);
    }
    ::close(channel[1]);
    std::optional<int> result;
    if (child < 0) {
        ::close(channel[0]);
        return result;
    }
    pollfd ready{channel[0], POLLIN, 0};
    int error = 0;
    if (::poll(&ready, 1, static_cast<int>(limit.count())) == 1 &&
        ::read(channel[0], &error, sizeof error) == sizeof error) {
        result = error;
    } else {
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    return result;
}

struct RefusedTarget {
    std::string name;
    // Makes what stands at "Change.txt" in the folder, or says why it cannot here.
    std::function<std::string(const fs::path&)> make;
    std::errc expected;
    // The folder the replacement is asked for, under the test's folder ("": that folder).
    std::string subfolder;
    friend void PrintTo(const RefusedTarget& target, std::ostream* out) { *out << target.name; }
};

std::string makeFifo(const fs::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0 ? "" : std::strerror(errno);
}

std::string makeNullDevice(const fs::path& path) {
    // The node of the null device, in the scratch folder: opening it is harmless.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return "";
    return std::string("this process cannot make a device node (not root?): ") +
           std::strerror(errno);
}

std::string makeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) return "the socket's path is too long";
    std::strcpy(address.sun_path, path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return std::strerror(errno);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);  // the socket's name stays in the folder
    return bound == 0 ? "" : std::strerror(error);
}

std::string makeFolderWithAFile(const fs::path& path) {
    fs::create_directory(path);
    writeBytes(path / "inside", "kept");
    return "";
}

std::string makeLoopOfLinks(const fs::path& path) {
    fs::create_symlink(path.filename(), path);
    return "";
}

std::string makeNothing(const fs::path&) { return ""; }

// "Change.txt" a link to the special file `make` makes beside it.
std::function<std::string(const fs::path&)> linkTo(std::string (*make)(const fs::path&)) {
    return [make](const fs::path& path) {
        const std::string why = make(path.parent_path() / "special");
        if (why.empty()) fs::create_symlink("special", path);
        return why;
    };
}

class ReplacingWhatIsNoRegularFile : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(ReplacingWhatIsNoRegularFile, IsRefusedWithoutWaitingAndLeavesEverythingAsItIs) {
    TempFolder folder;
    const RefusedTarget& target = GetParam();
    const std::string why = target.make(folder.path() / "Change.txt");
    if (!why.empty()) GTEST_SKIP() << why;
    const std::map<std::string, std::string> before = folderNodes(folder.path());

    const std::optional<int> error =
        replaceInAChild(folder.path() / target.subfolder / "Change.txt", std::chrono::seconds(10));
    ASSERT_TRUE(error.has_value()) << "the replacement waited for 10 s";
    EXPECT_EQ(std::error_code(*error, std::generic_category()), target.expected)
        << std::strerror(*error);
    // The same nodes: what stood there, the link, and no temporary file beside them.
    EXPECT_EQ(folderNodes(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplacingWhatIsNoRegularFile,
    ::testing::Values(
        RefusedTarget{"NamedPipe", makeFifo, NotARegularFile, ""},
        RefusedTarget{"LinkToANamedPipe", linkTo(makeFifo), NotARegularFile, ""},
        RefusedTarget{"Socket", makeSocket, NotARegularFile, ""},
        RefusedTarget{"CharacterDevice", makeNullDevice, NotARegularFile, ""},
        RefusedTarget{"LinkToACharacterDevice", linkTo(makeNullDevice), NotARegularFile, ""},
        RefusedTarget{"Folder", makeFolderWithAFile, std::errc::is_a_directory, ""},
        RefusedTarget{"LoopOfLinks", makeLoopOfLinks, std::errc::too_many_symbolic_link_levels, ""},
        RefusedTarget{"MissingFolder", makeNothing, std::errc::no_such_file_or_directory,
                      "nowhere"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
