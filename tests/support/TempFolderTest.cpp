// The test folder itself: made fresh, removed afterwards, and a clear stop where none can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace quorvel::test {
namespace {

// Points TMPDIR elsewhere for as long as it lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const std::string& path) {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~TemporaryFolderAt() {
        if (m_old)
            setenv("TMPDIR", m_old->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_old;
};

TEST(TempFolderTest, IsMadeFreshAndRemovedWithItsFiles) {
    std::filesystem::path made;
    {
        TempFolder first;
        TempFolder second;
        made = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_TRUE(std::filesystem::is_empty(first.path()));
        first.write("6.5\r\n");
        EXPECT_EQ(first.read(), "6.5\r\n");
        EXPECT_EQ(first.read("other.txt"), "");
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

// A temporary folder in which nothing can be made (even root makes no folder in /proc) stops
// the test with an error naming it, instead of drawing names for ever.
TEST(TempFolderTest, StopsWithAnErrorWhereNoFolderCanBeMade) {
    if (!std::filesystem::is_directory("/proc/self")) GTEST_SKIP() << "no /proc here";
    TemporaryFolderAt proc("/proc");
    try {
        TempFolder folder;
        ADD_FAILURE() << "a folder was made in " << folder.path();
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("/proc/quorvel-test-"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace quorvel::test
