// Rates files for tests: the shipped one, and the shipped one with some rates replaced.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace quorvel::test {

// The 19 default rates as shipped, in the rates file's bytes.
std::string defaultRatesFile();

// The shipped rates with the lines of some currencies (by position, FFR .. JPY) replaced by the
// texts given, in the rates file's bytes: ratesFileWith({{FFR, "6.5"}}).
std::string ratesFileWith(std::initializer_list<std::pair<int, std::string>> replaced);

}  // namespace quorvel::test
