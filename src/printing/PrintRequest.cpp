// What each of the five openers puts in the print request, and the filling of the record.
#include "printing/PrintRequest.h"

#include <cassert>

namespace quorvel {
namespace {

// The euro panel's and the editor's sheets print "FRR - Franc" on their first row; the dollar
// and mark panels pass "FFR - Franc". Both spellings stay: printed sheets are known so.
constexpr std::array<OpenerSheet, 5> OpenerSheets{{
    {Opener::Miseajour,
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {Opener::Euro,
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {Opener::Franc,
     {"CEE", "Etats-Unis", "Allemagne"},
     {"EUR - Euro", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Franc"},
    {Opener::Etats,
     {"CEE", "France", "Allemagne"},
     {"EUR - Euro", "FFR - Franc", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Dollar"},
    {Opener::Allem,
     {"CEE", "France", "Etats-Unis"},
     {"EUR - Euro", "FFR - Franc", "USD - Dollar"},
     "Valeur des monnaies pour 100 Deutsche Mark"},
}};

constexpr std::size_t sheetIndex(Opener opener) {
    return static_cast<std::size_t>(static_cast<int>(opener) - static_cast<int>(Opener::Miseajour));
}

constexpr bool inOpenerOrder() {
    for (Opener opener : SheetOpeners)
        if (OpenerSheets[sheetIndex(opener)].openerId != opener) return false;
    return true;
}
static_assert(inOpenerOrder(), "openerSheet() finds an opener's row by its number");

}  // namespace

const OpenerSheet& openerSheet(Opener opener) {
    assert(opener != Opener::None);
    return OpenerSheets[sheetIndex(opener)];
}

void fillPrintRequest(PrintRequest& request, Opener opener,
                      const std::array<std::string, RateCount>& valueTexts) {
    const OpenerSheet& sheet = openerSheet(opener);
    request.valueTexts = valueTexts;
    for (std::size_t row = 0; row < 3; ++row)
        request.countryNames[row] = std::string(sheet.countryNames[row]);
    for (std::size_t row = 0; row < 3; ++row)
        request.currencyCaptions[row] = std::string(sheet.currencyCaptions[row]);
    request.sheetTitle = std::string(sheet.sheetTitle);
    request.openerId = sheet.openerId;
}

}  // namespace quorvel
