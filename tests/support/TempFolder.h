// A fresh temporary folder for a test, removed with its contents afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::test {

class TempFolder {
public:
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

// The 19 default rates as shipped, in the rates file's bytes.
std::string defaultRatesFile();

// The shipped rates with the franc's replaced, in the rates file's bytes.
std::string defaultRatesWithFranc(const std::string& ffr);

// A text written with `marker` for the decimal separator, with `sep` in its place: tables of
// cases are written once for a comma and run for a comma and for a point.
std::string withSeparator(std::string_view text, std::string_view sep, char marker = ',');

}  // namespace quorvel::test
