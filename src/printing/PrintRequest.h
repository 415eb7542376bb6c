// The record a window fills before it shows the print sheet, and what each opener puts in it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "currency/CurrencyTable.h"

namespace quorvel {

// Which window opened the sheet: the rate editor or one of the four panels.
enum class Opener : int {
    None = 0,
    Miseajour = 1,  // frmMiseajour, the rate editor
    Euro = 2,       // frmEuro
    Franc = 3,      // frmFranc
    Etats = 4,      // frmEtats, the dollar panel
    Allem = 5,      // frmAllem, the mark panel
};

// The five openers, in their order.
inline constexpr std::array<Opener, 5> SheetOpeners{Opener::Miseajour, Opener::Euro, Opener::Franc,
                                                    Opener::Etats, Opener::Allem};

struct PrintRequest {
    std::array<std::string, 3> countryNames;
    std::array<std::string, 3> currencyCaptions;
    std::string sheetTitle;
    Opener openerId = Opener::None;
    std::array<std::string, RateCount> valueTexts;
};

// What an opener puts in rows 1..3 and the title.
struct OpenerSheet {
    Opener openerId;
    std::array<std::string_view, 3> countryNames;
    std::array<std::string_view, 3> currencyCaptions;
    std::string_view sheetTitle;
};

// The sheet of an opener other than None.
const OpenerSheet& openerSheet(Opener opener);

// Fills the record for an opener from the figures it shows, rows 1..19 in its own row order (its
// three first rows, then BEF .. JPY), and sets its openerId.
void fillPrintRequest(PrintRequest& request, Opener opener,
                      const std::array<std::string, RateCount>& valueTexts);

}  // namespace quorvel
