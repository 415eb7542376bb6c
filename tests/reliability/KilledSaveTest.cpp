// A program killed at any moment of a save leaves "Change.txt" whole: the old file or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace quorvel {
namespace {

// The two versions the save loop writes in turn, as it builds them.
std::string ratesBytes(bool second) {
    std::string bytes;
    for (int i = 0; i < 19; ++i) {
        bytes += second ? std::string(200, static_cast<char>('1' + i % 9)) + "."
                        : std::to_string(i + 1) + ".5";
        bytes += "\r\n";
    }
    return bytes;
}

// The temporary files a killed save left beside "Change.txt".
std::vector<std::filesystem::path> temporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".Change.txt.")) found.push_back(entry);
    return found;
}

TEST(KilledSave, TheFileIsAlwaysTheOldOneOrTheNewOneWhole) {
    test::TempFolder folder;
    // Each round starts from a file neither version has, so a kill that came before any save had
    // renamed its file shows.
    std::string before;
    for (int i = 0; i < 19; ++i) before += "0.\r\n";
    const std::string first = ratesBytes(false);
    const std::string second = ratesBytes(true);
    std::mt19937 random(20261220);
    // The kill comes at a random moment below `bound`, which doubles after each kill that came
    // before the loop had done anything, so a loaded machine still sees its saves killed.
    std::chrono::microseconds bound(20000);
    // At least 40 rounds; more until every outcome below was seen, for at most 400 rounds or 30 s.
    constexpr int LeastRounds = 40;
    constexpr int MostRounds = 400;
    const auto start = std::chrono::steady_clock::now();
    int firstSeen = 0;
    int secondSeen = 0;
    int midSave = 0;  // kills that left a temporary file: between its creation and its rename
    int round = 0;
    for (; round < MostRounds; ++round) {
        if (round >= LeastRounds &&
            ((firstSeen > 0 && secondSeen > 0 && midSave > 0) ||
             std::chrono::steady_clock::now() - start > std::chrono::seconds(30)))
            break;
        SCOPED_TRACE(round);
        folder.write(before);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(ready[1], STDOUT_FILENO);
            close(ready[0]);
            execl(QUORVEL_SAVE_LOOP, QUORVEL_SAVE_LOOP, folder.path().c_str(), nullptr);
            _exit(127);
        }
        close(ready[1]);
        char word[6] = {};
        ASSERT_EQ(read(ready[0], word, 5), 5) << "the save loop did not start";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, bound.count())(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself: " << status;

        const std::string bytes = folder.read();
        ASSERT_TRUE(bytes == before || bytes == first || bytes == second)
            << "torn file of " << bytes.size() << " bytes after a kill";
        const std::vector<std::filesystem::path> leftovers = temporaryFiles(folder.path());
        EXPECT_LE(leftovers.size(), 1U) << "a save that ended left its temporary file behind";
        if (!leftovers.empty()) ++midSave;
        if (bytes == first) ++firstSeen;
        if (bytes == second) ++secondSeen;
        if (bytes == before && leftovers.empty())
            bound = std::min<std::chrono::microseconds>(2 * bound, std::chrono::seconds(1));
        for (const auto& leftover : leftovers) std::filesystem::remove(leftover);
    }
    // Each version was written whole, and kills landed inside saves, not only between them.
    const std::string tally = std::to_string(round) + " rounds: first " +
                              std::to_string(firstSeen) + ", second " + std::to_string(secondSeen) +
                              ", during a save " + std::to_string(midSave);
    EXPECT_GT(firstSeen, 0) << tally;
    EXPECT_GT(secondSeen, 0) << tally;
    EXPECT_GT(midSave, 0) << "no kill came during a save; " << tally;
}

}  // namespace
}  // namespace quorvel
