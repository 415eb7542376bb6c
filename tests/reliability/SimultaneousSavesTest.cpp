// Programs saving the rates file at the same moment: each save leaves a whole file, never a mix
// of two, and no temporary file; copies of the program keep each other's rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "currency/RateStore.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace {

constexpr int Programs = 8;
constexpr int Rounds = 8;
constexpr int SavesEach = 12;

// Program k's rates, every row keyed: rows of its own digit and of lengths no other program's
// rows have, so that bytes of two files in one would show.
RatesToSave ratesOf(int program) {
    RatesToSave rates;
    rates.keyed.fill(true);
    for (std::size_t i = 0; i < RateCount; ++i)
        rates.texts[i] = std::string(1 + static_cast<std::size_t>(program) * 23 + i,
                                     static_cast<char>('1' + program)) +
                         ".";
    return rates;
}

std::string fileOf(const RatesToSave& rates) {
    std::string bytes;
    for (const std::string& text : rates.texts) bytes += text + "\r\n";
    return bytes;
}

std::vector<std::string> leftovers(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != RatesFileName) names.push_back(entry.path().filename());
    return names;
}

// What the test holds of the programs it forked: their ids, and its ends of the two pipes.
struct Started {
    std::vector<pid_t> children;
    int start = -1;  // closed by the test, it lets every program go at once
    int ready = -1;  // a byte from each program that is set, the end once all have closed it
};

// A program's body: given its number and `ready`, which says the program is set (when the test
// asked to be told) and waits for the start, false when that failed; its result is the program's
// exit status.
using ProgramBody = std::function<int(int program, const std::function<bool()>& ready)>;

// Forks `count` programs running `body`; with `tellReady` each says on a pipe when it is set.
void forkPrograms(int count, bool tellReady, const ProgramBody& body, Started& started) {
    int start[2];
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(start), 0);
    if (tellReady) {
        ASSERT_EQ(::pipe(ready), 0);
    }
    for (int program = 0; program < count; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            if (tellReady) ::close(ready[0]);
            const auto waitForStart = [&] {
                if (tellReady) {
                    const char set = 1;
                    if (::write(ready[1], &set, 1) != 1) return false;
                    ::close(ready[1]);
                }
                char go = 0;
                return ::read(start[0], &go, 1) == 0;
            };
            ::_exit(body(program, waitForStart));
        }
        started.children.push_back(child);
    }
    ::close(start[0]);
    if (tellReady) ::close(ready[1]);
    started.start = start[1];
    started.ready = ready[0];
}

// Waits until every program has said it is set or has ended; how many said so.
int readyPrograms(Started& started) {
    char set = 0;
    int count = 0;
    while (::read(started.ready, &set, 1) == 1) ++count;
    ::close(started.ready);
    started.ready = -1;
    return count;
}

// Lets every program go at once.
void startPrograms(Started& started) {
    ::close(started.start);
    started.start = -1;
}

TEST(SimultaneousSaves, EachLeavesAWholeFileOfOneProgramAndNoTemporaryFile) {
    test::TempFolder folder;
    std::set<std::string> whole;
    for (int program = 0; program < Programs; ++program) whole.insert(fileOf(ratesOf(program)));
    const std::string before = fileOf(ratesOf(Programs));
    whole.insert(before);
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        folder.write(before);
        // The programs wait on a pipe that opens for all of them at once when it is closed.
        Started started;
        forkPrograms(
            Programs, false,
            [&folder](int program, const std::function<bool()>& ready) {
                if (!ready()) return 2;
                RateStore store;
                const RatesToSave rates = ratesOf(program);
                for (int save = 0; save < SavesEach; ++save)
                    if (SaveRates(store, rates, folder.path())) return 1;
                return 0;
            },
            started);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<pid_t>& children = started.children;
        startPrograms(started);
        // Read while they save: every read finds a whole file.
        int reads = 0;
        while (!children.empty()) {
            const std::string bytes = folder.read();
            ++reads;
            ASSERT_TRUE(whole.count(bytes) == 1)
                << "a file of " << bytes.size() << " bytes that no program saved, read " << reads;
            std::erase_if(children, [](pid_t child) {
                int status = 0;
                if (::waitpid(child, &status, WNOHANG) == 0) return false;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "a program's save failed: " << status;
                return true;
            });
        }
        const std::string last = folder.read();
        EXPECT_TRUE(whole.count(last) == 1 && last != before) << last.size() << " bytes";
        EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
    }
}

// Eight copies of the program opened over one file, each keying a row of its own, save at the
// same moment: every save waits for the one before it and keeps its row, so none is lost.
TEST(SimultaneousSaves, CopiesKeyingARowEachKeepEveryRow) {
    test::TempFolder folder;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        folder.write(fileOf(ratesOf(Programs)));
        Started started;
        forkPrograms(
            Programs, true,
            [&folder](int program, const std::function<bool()>& ready) {
                // Each copy reads the file when it opens, before any of them saves: the saves start
                // only once every copy has said so.
                RateStore store;
                if (!LoadRates(store, folder.path()).empty()) return 3;
                RatesToSave rates = ratesOf(Programs);
                rates.keyed.fill(false);
                const std::size_t row = static_cast<std::size_t>(program);
                rates.texts[row] = std::to_string(100 + program) + ".";
                rates.keyed[row] = true;
                rates.fileText = [](const RateEntry& entry) {
                    const double* value = std::get_if<double>(&entry);
                    return value ? std::to_string(static_cast<long long>(*value)) + "."
                                 : std::string("?");
                };
                if (!ready()) return 2;
                return SaveRates(store, rates, folder.path()) ? 1 : 0;
            },
            started);
        ASSERT_FALSE(HasFatalFailure());
        // Every copy has read the file once the pipe is closed at its other end by all of them.
        EXPECT_EQ(readyPrograms(started), Programs);
        startPrograms(started);
        const std::vector<pid_t>& children = started.children;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        RatesToSave expected = ratesOf(Programs);
        for (int program = 0; program < Programs; ++program)
            expected.texts[static_cast<std::size_t>(program)] = std::to_string(100 + program) + ".";
        EXPECT_EQ(folder.read(), fileOf(expected));
        EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace quorvel
