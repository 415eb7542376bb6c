// Rates files for tests.
#include "support/RatesFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace quorvel::test {

std::string defaultRatesFile() {
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/Change.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ratesFileWith(std::initializer_list<std::pair<int, std::string>> replaced) {
    std::istringstream shipped(defaultRatesFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(shipped, line);) lines.push_back(line);
    // Position n (1 = FFR) is line n; each line keeps its CR.
    for (const auto& [position, text] : replaced)
        lines.at(static_cast<std::size_t>(position - 1)) = text + "\r";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return bytes;
}

}  // namespace quorvel::test
