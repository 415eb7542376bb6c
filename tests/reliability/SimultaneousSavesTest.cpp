// Programs saving the rates file at the same moment: each save leaves a whole file, never a mix
// of two, and no temporary file; copies of the program keep each other's rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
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
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int program = 0; program < Programs; ++program) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                char go = 0;
                if (::read(start[0], &go, 1) != 0) ::_exit(2);
                RateStore store;
                const RatesToSave rates = ratesOf(program);
                for (int save = 0; save < SavesEach; ++save)
                    if (SaveRates(store, rates, folder.path())) ::_exit(1);
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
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
        int start[2];
        int loaded[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(loaded), 0);
        std::vector<pid_t> children;
        for (int program = 0; program < Programs; ++program) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                ::close(loaded[0]);
                // Each copy reads the file when it opens, before any of them saves: the saves
                // start only once every copy has said so.
                RateStore store;
                if (!LoadRates(store, folder.path()).empty()) ::_exit(3);
                const char done = 1;
                if (::write(loaded[1], &done, 1) != 1) ::_exit(4);
                ::close(loaded[1]);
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
                char go = 0;
                if (::read(start[0], &go, 1) != 0) ::_exit(2);
                ::_exit(SaveRates(store, rates, folder.path()) ? 1 : 0);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(loaded[1]);
        // Every copy has read the file once the pipe is closed at its other end by all of them.
        char done = 0;
        int copiesLoaded = 0;
        while (::read(loaded[0], &done, 1) == 1) ++copiesLoaded;
        ::close(loaded[0]);
        EXPECT_EQ(copiesLoaded, Programs);
        ::close(start[1]);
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
