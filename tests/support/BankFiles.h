// The central bank's daily rates files, written as the bank publishes them, for tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::test {

// A day's rates: currency codes and the rates per euro as the file writes them. The bank's day
// used throughout: 2 January 2027, with every currency it quotes, the eight floating ones among
// them (USD 1.1617, DKK 7.4672, GBP 0.8703, CHF 0.9317, SEK 10.7940, NOK 11.7250, CAD 1.6020,
// JPY 185.24).
using BankRates = std::initializer_list<std::pair<std::string_view, std::string_view>>;
inline constexpr std::string_view BankDay = "2027-01-02";

// The daily XML file (eurofxref-daily.xml) of `day` ("2027-01-02"), the day's rates with those of
// `replaced` put in their place (an empty rate leaves the currency out).
std::string dailyXml(std::string_view day = BankDay, BankRates replaced = {});

// The daily CSV file (eurofxref.csv) of the same day: a header of codes and one row, each field
// followed by ", ", the date written "2 January 2027".
std::string dailyCsv(BankRates replaced = {});

// What the eight floating rows show after an import of that day, in row order (USD, DKK, GBP,
// CHF, SEK, NOK, CAD, JPY): the rates in their quotation units.
inline constexpr std::pair<int, std::string_view> BankDayRows[] = {
    {2, "1.1617"},    {7, "0.074672"},  {9, "0.8703"},  {13, "0.009317"},
    {14, "0.107940"}, {15, "0.117250"}, {18, "1.6020"}, {19, "1.8524"},
};

}  // namespace quorvel::test
