// Tests of the atomic replacement of a file: the bytes and permissions it leaves, a writer or a
// sync failing half-way, the order of the syncs, links, what is no regular file, and read-only
// files and folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
#include <vector>

#include "currency/FileReplacement.h"
#include "support/SpecialFiles.h"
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
    ASSERT_EQ(replaceFile(file, NewBytes), std::nullopt);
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
        std::function<bool(std::ostream&, std::string_view)> writer;
        std::optional<Failure> expected;  // nothing: the writer's exception comes through
    };
    const Case cases[] = {
        {"full disk", failingHalfWay(ENOSPC), Failure::DiskFull},
        {"refused", failingHalfWay(EACCES), Failure::PermissionDenied},
        {"read-only file system", failingHalfWay(EROFS), Failure::PermissionDenied},
        {"an input/output error", failingHalfWay(EIO), Failure::PathAccess},
        {"no reason given", failingHalfWay(0), Failure::PathAccess},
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
         Failure::PathAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(OldBytes);
        if (c.expected)
            EXPECT_EQ(replaceFile(file, NewBytes, {.write = c.writer}), *c.expected);
        else
            EXPECT_THROW(replaceFile(file, NewBytes, {.write = c.writer}), std::runtime_error);
        EXPECT_EQ(folder.read(), OldBytes);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"Change.txt"});
    }
}

// What a sync was asked for, seen when it was called: the node behind the descriptor, with a
// file's inode and bytes, and what "Change.txt" held at that moment.
struct SyncSeen {
    bool folder = false;
    ino_t inode = 0;
    std::string bytes;     // a file's
    std::string fileThen;  // "Change.txt"'s
};

TEST(FileReplacement, SyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    TempFolder folder;
    folder.write(OldBytes);
    const fs::path file = folder.path() / "Change.txt";
    std::vector<SyncSeen> seen;
    const auto watch = [&](int fd) {
        struct stat info = {};
        EXPECT_EQ(::fstat(fd, &info), 0);
        SyncSeen sync{S_ISDIR(info.st_mode), info.st_ino, "", folder.read()};
        if (S_ISREG(info.st_mode)) sync.bytes = bytesOf("/proc/self/fd/" + std::to_string(fd));
        seen.push_back(sync);
        return ::fsync(fd);
    };
    ASSERT_EQ(replaceFile(file, NewBytes, {.sync = watch}), std::nullopt);
    ASSERT_EQ(seen.size(), 2U) << "one sync of the new file and one of the folder";
    struct stat renamed = {};
    struct stat parent = {};
    ASSERT_EQ(::stat(file.c_str(), &renamed), 0);
    ASSERT_EQ(::stat(folder.path().c_str(), &parent), 0);
    // The file that became "Change.txt", whole, while "Change.txt" was still the old one.
    EXPECT_FALSE(seen[0].folder);
    EXPECT_EQ(seen[0].inode, renamed.st_ino);
    EXPECT_EQ(seen[0].bytes, NewBytes);
    EXPECT_EQ(seen[0].fileThen, OldBytes);
    // Then the folder, once the rename had made the new bytes "Change.txt".
    EXPECT_TRUE(seen[1].folder);
    EXPECT_EQ(seen[1].inode, parent.st_ino);
    EXPECT_EQ(seen[1].fileThen, NewBytes);
}

TEST(FileReplacement, ASyncOfTheNewFileThatFailsLeavesTheOldFile) {
    struct Case {
        std::string name;
        int error;
        std::optional<Failure> expected;
    };
    const Case cases[] = {
        {"an input/output error", EIO, Failure::PathAccess},
        {"no space left", ENOSPC, Failure::DiskFull},
        // A file system that cannot sync is no reason to refuse the replacement.
        {"a file system that cannot sync", EINVAL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write(OldBytes);
        const auto failing = [&c](int fd) {
            struct stat info = {};
            if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return ::fsync(fd);
            errno = c.error;
            return -1;
        };
        EXPECT_EQ(replaceFile(folder.path() / "Change.txt", NewBytes, {.sync = failing}),
                  c.expected);
        EXPECT_EQ(folder.read(), c.expected ? OldBytes : NewBytes);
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

        ASSERT_EQ(replaceFile(link, NewBytes), std::nullopt);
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
            EXPECT_EQ(replaceFile("Change.txt", NewBytes), Failure::PermissionDenied);
            fs::permissions(".", fs::perms::owner_all);
            EXPECT_EQ(bytesOf("Change.txt"), OldBytes);
            EXPECT_EQ(namesIn("."), std::set<std::string>{"Change.txt"});
            fs::permissions("Change.txt", fs::perms::owner_all);
        }
    });
}

TEST(FolderLock, IsHeldByOneAtATimeAndWaitedForAWhileOnly) {
    TempFolder folder;
    std::optional<FolderLock> first(std::in_place, folder.path());
    ASSERT_TRUE(first->held());
    const auto start = std::chrono::steady_clock::now();
    {
        const FolderLock second(folder.path(), std::chrono::milliseconds(50));
        EXPECT_FALSE(second.held());
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    }
    first.reset();
    EXPECT_TRUE(FolderLock(folder.path(), std::chrono::milliseconds(0)).held());
    // A folder that cannot be opened cannot be locked; the caller goes on unlocked.
    EXPECT_FALSE(FolderLock(folder.path() / "nowhere").held());
}

// ---- Replacing what is no regular file --------------------------------------------------------

std::string describeNode(const fs::path& path) {
    struct stat info = {};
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

struct RefusedTarget {
    std::string name;
    // Makes what stands at "Change.txt" in the folder, or says why it cannot here.
    std::function<std::string(const fs::path&)> make;
    // The folder the replacement is asked for, under the test's folder ("": that folder).
    std::string subfolder;
    friend void PrintTo(const RefusedTarget& target, std::ostream* out) { *out << target.name; }
};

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

class ReplacingWhatIsNoRegularFile : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(ReplacingWhatIsNoRegularFile, IsRefusedWithoutWaitingAndLeavesEverythingAsItIs) {
    TempFolder folder;
    const RefusedTarget& target = GetParam();
    const std::string why = target.make(folder.path() / "Change.txt");
    if (!why.empty()) GTEST_SKIP() << why;
    const std::map<std::string, std::string> before = folderNodes(folder.path());

    // In a child process, so that a replacement waiting forever on a pipe without a reader fails.
    const fs::path path = folder.path() / target.subfolder / "Change.txt";
    const std::optional<int> failure = test::runInAChild(
        [&path] {
            const std::optional<Failure> refused = replaceFile(path, NewBytes);
            return refused ? number(*refused) : 0;
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(failure.has_value()) << "the replacement waited for 10 s";
    EXPECT_EQ(*failure, number(Failure::PathAccess));
    // The same nodes: what stood there, the link, and no temporary file beside them.
    EXPECT_EQ(folderNodes(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplacingWhatIsNoRegularFile,
    ::testing::Values(RefusedTarget{"NamedPipe", test::makeFifo, ""},
                      RefusedTarget{"LinkToANamedPipe", test::linkTo(test::makeFifo), ""},
                      RefusedTarget{"Socket", test::makeSocket, ""},
                      RefusedTarget{"CharacterDevice", test::makeNullDevice, ""},
                      RefusedTarget{"LinkToACharacterDevice", test::linkTo(test::makeNullDevice),
                                    ""},
                      RefusedTarget{"Folder", makeFolderWithAFile, ""},
                      RefusedTarget{"LoopOfLinks", makeLoopOfLinks, ""},
                      RefusedTarget{"MissingFolder", makeNothing, "nowhere"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
