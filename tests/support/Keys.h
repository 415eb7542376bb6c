// The key alphabet of the tests: a sequence of keys written as text, and the names of the keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace quorvel::test
