// The key alphabet of the tests.
#include "support/Keys.h"

#include <array>
#include <sstream>
#include <stdexcept>

#include "support/Separator.h"

namespace quorvel::test {
namespace {

// The order matters: keyName builds names from the position in this table, so "/" is Operator(0)
// and "=" is Operator(4).
constexpr std::array<std::string_view, 5> Operators{"/", "+", "X", "-", "="};

}  // namespace

std::vector<std::string> keySequence(std::string_view keys) {
    std::vector<std::string> sequence;
    std::istringstream in{std::string(keys)};
    for (std::string token; in >> token;) {
        // Only a token that is exactly "CE" stays one key: "12 + CE" gives 1, 2, +, CE, but
        // "12+CE" ends in C and E, and press throws on E.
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
    // A key outside the alphabet gets an empty name, not an exception.
    return {};
}

// Operators are not keypad keys and throw here like any unknown key.
void press(AmountKeypad& keypad, std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        keypad.digit(key[0] - '0');
    else if (key.size() == 1 && key[0] == SeparatorMark)
        keypad.decimal();
    else if (key == "C")
        keypad.cancel();
    else if (key == "CE")
        keypad.cancelEntry();
    else
        throw std::invalid_argument("no key '" + std::string(key) + "'");
}

std::optional<Refusal> press(CalculatorEngine& calculator, std::string_view key) {
    if (isOperatorKey(key)) {
        const std::optional<Refusal> refused = calculator.operatorKey(key);
        // The refusal is answered before returning, so the caller can go straight on to the next
        // key.
        if (refused) calculator.goOn();
        return refused;
    }
    // C must be caught before the keypad overload, which accepts it too but would cancel on the
    // keypad alone.
    if (key == "C")
        calculator.cancel();  // the operands too
    else
        press(calculator.keypad(), key);
    return std::nullopt;
}

// A refusal does not stop the sequence; the result holds the refusals in key order, and is empty
// when there were none.
std::vector<Refusal> pressKeys(CalculatorEngine& calculator, std::string_view keys) {
    std::vector<Refusal> refused;
    for (const std::string& key : keySequence(keys))
        if (const std::optional<Refusal> refusal = press(calculator, key))
            refused.push_back(*refusal);
    return refused;
}

}  // namespace quorvel::test
