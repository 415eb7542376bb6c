// The key alphabet of the tests: a sequence of keys written as text, the names of the keys, and
// the presses of those keys on the core's keypad and calculator.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/CalculatorEngine.h"
#include "conversion/AmountKeypad.h"

namespace quorvel::test {

// The keys of a sequence. "CE" separated by blanks is the clear-entry key; anything else is read
// character by character: a digit, "," (the separator mark) the decimal key, "C" the clear key,
// "/", "+", "X", "-" and "=" the operators. "1 2 , 5", "12,5" and "1 2,5" are the same four keys.
std::vector<std::string> keySequence(std::string_view keys);

// "/", "+", "X", "-" or "=".
bool isOperatorKey(std::string_view key);

// The object name of a key: "Number(7)", "Decimal", "Cancel", "CancelEntry", "Operator(0)" to
// "Operator(4)" for "/", "+", "X", "-", "="; empty for a text that is no key.
std::string keyName(std::string_view key);

// The calculator's eighteen keys: the digits, the decimal key, C, CE and the five operators.
inline constexpr std::array<std::string_view, 18> CalculatorKeys{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ",", "C", "CE", "/", "+", "X", "-", "="};

// Presses one key on the amount keypad: a digit, "," (the decimal key), "C" or "CE". Throws
// std::invalid_argument for any other text.
void press(AmountKeypad& keypad, std::string_view key);

// Presses one key on the calculator, an engine and its keypad: the keypad's keys, C and CE, or an
// operator. An operator key
// the engine refuses is finished at once with goOn(), as the window does once its message box is
// closed; the refusal is returned. Throws std::invalid_argument for a text that is no key.
std::optional<Refusal> press(CalculatorEngine& calculator, std::string_view key);

// Presses every key of a sequence (keySequence) on the calculator; what was refused, in order.
std::vector<Refusal> pressKeys(CalculatorEngine& calculator, std::string_view keys);

}  // namespace quorvel::test
