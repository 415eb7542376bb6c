// A program killed at any moment of a save leaves "Change.txt" whole: the old file or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace quorvel {
namespace {

std::string ratesBytes(bool second) {
    std::string bytes;
    for (int i = 0; i < 19; ++i) {
        bytes += second ? std::string(200, static_cast<char>('1' + i % 9)) + "."
                        : std::to_string(i + 1) + ".5";
        bytes += "\r\n";
    }
    return bytes;
}

TEST(KilledSave, TheFileIsAlwaysTheOldOneOrTheNewOneWhole) {
    test::TempFolder folder;
    const std::string first = ratesBytes(false);
    const std::string second = ratesBytes(true);
    folder.write(first);
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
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
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself: " << status;
        const std::string bytes = folder.read();
        ASSERT_TRUE(bytes == first || bytes == second)
            << "torn file of " << bytes.size() << " bytes after a kill";
    }
}

}  // namespace
}  // namespace quorvel
