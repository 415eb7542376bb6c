// A fresh temporary folder for a test, removed with its contents afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::test {

class TempFolder {
public:
    // Throws std::filesystem::filesystem_error, naming the folder, when none can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes bytes to a file of the folder (default: "Change.txt").
    void write(std::string_view bytes, std::string_view name = "Change.txt") const;
    // The bytes of a file of the folder; empty when it does not exist.
    std::string read(std::string_view name = "Change.txt") const;

private:
    std::filesystem::path m_path;
};

}  // namespace quorvel::test
