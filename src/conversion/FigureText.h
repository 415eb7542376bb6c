// Figures leaving a window for the clipboard, and texts coming in from it as keys.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "currency/CurrencyTable.h"

namespace quorvel {

// The longest text a paste takes, in characters.
inline constexpr std::size_t PasteLimit = 100;

// A pasted text as the keypad's keys that type it: digits '0' to '9' and at most one '.', the
// decimal key, in the order typed; at least one digit. Gives nothing when the text is refused.
//
// The text is UTF-8. Accepted: blanks around the number (spaces, tabs, line ends, no-break and
// thin spaces, as a copied cell ends with a line end); digits 0 to 9 with at most one decimal
// mark, a comma or a point whatever the locale; one space, no-break space or thin space between
// two digits, which groups them and is dropped ("1 234,50" gives the keys 1234.50). Anything else
// refuses the whole text, so that no character is silently dropped: a letter, a sign, an exponent,
// a second mark, a mark beside a blank, other digits than 0 to 9, a control character inside the
// number, a text with no digit, a text that is not UTF-8, and a text of more than PasteLimit
// characters.
std::optional<std::string> pastedKeys(std::string_view text);

// A figure as it goes to the clipboard: the text shown, without the separator `sep` that a
// readout keeps after its digits while keying ("100," gives "100", "12,5" stays "12,5").
std::string copiedFigure(std::string_view shown, std::string_view sep);

// A conversion panel's table as text for a spreadsheet: one line per row, each
// "code<TAB>figure<TAB>country" and a line end; first the base currency with the amount keyed (as
// copiedFigure() gives the readout), then the rows in the panel's order (panelRowOrder) with the
// figures they show, empty for a row that shows none.
std::string panelTable(int basePosition, std::string_view readout, std::string_view sep,
                       const std::array<std::string, RateCount>& figures);

}  // namespace quorvel
