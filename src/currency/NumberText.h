// Number texts in the user's locale (given its decimal separator), and in the rates file's form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Text to number with the locale's separator `sep` (one character, "," or "." in practice):
// an optional leading "-", digits with leading zeros allowed, the separator, optional decimals,
// an optional exponent ("1,5E+20", as the general form writes large values); '12,' is 12.
// No grouping, no blanks. Gives nothing for any other text ("-" alone, "", "abc", "1e400"
// beyond the range of a double, "inf", "nan"). A value too small for a double ("1E-400") is 0.
std::optional<double> parseLocaleNumber(std::string_view text, std::string_view sep);

// Number to text in the general form: at most 15 significant digits, the separator only when
// there is a fraction, no trailing zeros, no grouping, "0" for zero; exponent form ("1E+15",
// "1,5E-07") from 1E+15 up and below 1E-04. Gives nothing for an infinity or a NaN.
std::optional<std::string> formatGeneral(double value, std::string_view sep);

// formatGeneral appending to `out`, for callers that reuse their strings. Returns false, and
// appends nothing, for an infinity or a NaN.
bool appendGeneral(std::string& out, double value, std::string_view sep);

// The zero text: "0" followed by the separator ("0," on a French system).
std::string zeroText(std::string_view sep);

// One field of the rates file as a number, with "." as separator whatever the locale: optional
// sign, digits, optional fraction, optional exponent; a trailing point is allowed ('53.' is 53),
// blanks around the field are ignored. Gives nothing for anything else or for a value beyond the
// range of a double; a value too small for a double reads as 0.
std::optional<double> parseFileNumber(std::string_view field);

}  // namespace quorvel
