// The record a window fills before it shows the print sheet, and what each opener puts in it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "currency/CurrencyTable.h"

namespace quorvel {

// Which window opened the sheet.
enum OpenerId : int {
    NoOpener = 0,
    OpenerMiseajour = 1,
    OpenerEuro = 2,
    OpenerFranc = 3,
    OpenerEtats = 4,
    OpenerAllem = 5,
};

struct PrintRequest {
    std::array<std::string, 3> countryNames;
    std::array<std::string, 3> currencyCaptions;
    std::string sheetTitle;
    int openerId = NoOpener;
    std::array<std::string, RateCount> valueTexts;
};

// What an opener puts in rows 1..3 and the title.
struct OpenerSheet {
    int openerId;
    std::array<std::string_view, 3> countryNames;
    std::array<std::string_view, 3> currencyCaptions;
    std::string_view sheetTitle;
};

// The sheet of an opener 1..5.
const OpenerSheet& openerSheet(int openerId);

// Fills the record for an opener from the figures it shows, rows 1..19 in its own row order (its
// three first rows, then BEF .. JPY), and sets its openerId.
void fillPrintRequest(PrintRequest& request, int openerId,
                      const std::array<std::string, RateCount>& valueTexts);

}  // namespace quorvel
