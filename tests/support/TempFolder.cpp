// Temporary folders for tests.
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace quorvel::test {

TempFolder::TempFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // A name already taken is drawn again; any other failure (a temporary folder that cannot be
    // written, a full disk) would fail every draw, so it stops the test at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("quorvel-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
        if (error && error != std::errc::file_exists)
            throw std::filesystem::filesystem_error(
                "cannot make a test folder in the temporary folder", candidate, error);
    }
    throw std::runtime_error("cannot make a test folder in " + base.string() +
                             ": every name drawn is taken");
}

TempFolder::~TempFolder() {
    std::error_code error;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

void TempFolder::write(std::string_view bytes, std::string_view name) const {
    std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::string_view name) const {
    std::ifstream in(m_path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quorvel::test
