// The key alphabet of the tests.
#include "support/Keys.h"

#include <array>
#include <sstream>

#include "support/Separator.h"

namespace quorvel::test {
namespace {

constexpr std::array<std::string_view, 5> Operators{"/", "+", "X", "-", "="};

}  // namespace

std::vector<std::string> keySequence(std::string_view keys) {
    std::vector<std::string> sequence;
    std::istringstream in{std::string(keys)};
    for (std::string token; in >> token;) {
        if (token == "CE") {
            sequence.push_back(token);
            continue;
        }
        for (char c : token) sequence.emplace_back(1, c);
    }
    return sequence;
}

bool isOperatorKey(std::string_view key) {
    for (std::string_view op : Operators)
        if (key == op) return true;
    return false;
}

std::string keyName(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return "Number(" + std::string(key) + ")";
    if (key.size() == 1 && key[0] == SeparatorMark) return "Decimal";
    if (key == "C") return "Cancel";
    if (key == "CE") return "CancelEntry";
    for (std::size_t i = 0; i < Operators.size(); ++i)
        if (key == Operators[i]) return "Operator(" + std::to_string(i) + ")";
    return {};
}

}  // namespace quorvel::test
