// The European Central Bank's euro reference rates, read from the files the bank publishes.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

// A day of the calendar, as the bank dates its rates; ordered by year, month, day.
struct CalendarDay {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

inline constexpr std::size_t FloatingCount = 8;

// The eight currencies whose rates float, in table order, by the code the bank uses.
inline constexpr std::array<std::string_view, FloatingCount> FloatingCodes{
    "USD", "DKK", "GBP", "CHF", "SEK", "NOK", "CAD", "JPY"};

// Their positions in CurrencyTable (1..19), in the order of FloatingCodes.
std::array<int, FloatingCount> floatingRows();

// Files larger than this are refused unread.
inline constexpr std::size_t ReferenceFileMaxBytes = std::size_t{64} * 1024 * 1024;

// One day of the bank's rates for the eight: units of each currency per euro, the digits as the
// file writes them ("185.24"), a point as separator, always a positive number.
struct ReferenceDay {
    CalendarDay date;
    std::array<std::string, FloatingCount> perEuro;
};

// Why a file was refused, and the French sentence that says so in a message box.
enum class RefusalCause {
    Empty,             // no bytes, or only blanks
    TooLarge,          // over ReferenceFileMaxBytes
    NotReferenceFile,  // an HTML page, a text, a file of another shape
    Truncated,         // the right shape, cut short
    BadField,          // a rate that is neither a number, "N/A" nor empty, or a date that is none
    NoCompleteDay,     // no day quotes all eight
    NotPositive,       // the day taken holds one of the eight at zero or below
    FutureDate         // the day taken is after tomorrow
};

struct ReferenceRefusal {
    RefusalCause cause;
    std::string reason;  // one or two French sentences, with the detail (code, day, field)
};

using ReferenceReading = std::variant<ReferenceDay, ReferenceRefusal>;

// Reads any of the bank's files (the daily, 90-day and full-history XML, the daily and history
// CSV), told apart by their content, and gives the newest day on which all eight are quoted, or
// the refusal. `today` is the machine's date: a day after tomorrow is refused.
ReferenceReading readReferenceRates(std::string_view bytes, CalendarDay today);

// The general sentence of a cause, for a caller that refuses a file before reading it (TooLarge,
// when it sees the size first). readReferenceRates gives these very sentences for Empty, TooLarge
// and Truncated; for the other causes it may say more (the currency, the day, the line).
ReferenceRefusal refusalOf(RefusalCause cause);

// A rate per euro as the file writes it ("185.24"), turned into units of `quotationUnit` (1, 10,
// 100 or 1000) by moving the point, never through a binary number: every digit is kept, trailing
// zeros included, with a zero before the point when needed ("185.24" per 100 is "1.8524", "0.9317"
// per 100 is "0.009317", "185" per 100 is "1.85"). A point as separator.
std::string inQuotationUnit(std::string_view perEuro, int quotationUnit);

// The eight rates of a day in the quotation units of their rows, in the order of FloatingCodes.
std::array<std::string, FloatingCount> inQuotationUnits(const ReferenceDay& day);

// The day in French words: "2 janvier 2027", "1er mars 2026".
std::string frenchDate(CalendarDay date);

// The message of an accepted import: the day, the source and the eight codes; how old the rates
// are when the day is more than seven days before `today`; each rate that moves by more than a
// factor of two against its row's current one (in quotation units, nothing for an empty row),
// with both values written with the locale's separator `sep`.
std::string importMessage(const ReferenceDay& day, CalendarDay today,
                          const std::array<std::optional<double>, FloatingCount>& current,
                          std::string_view sep);

}  // namespace quorvel
