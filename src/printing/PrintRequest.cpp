// What each of the five openers puts in the print request, and the filling of the record.
#include "printing/PrintRequest.h"

#include <cassert>

namespace quorvel {
namespace {

// The euro panel's and the editor's sheets have always printed "FRR - Franc" on their first row;
// the dollar and mark panels pass "FFR - Franc". Both spellings are kept as the sheets print them.
constexpr std::array<OpenerSheet, 5> OpenerSheets{{
    {OpenerMiseajour,
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {OpenerEuro,
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {OpenerFranc,
     {"CEE", "Etats-Unis", "Allemagne"},
     {"EUR - Euro", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Franc"},
    {OpenerEtats,
     {"CEE", "France", "Allemagne"},
     {"EUR - Euro", "FFR - Franc", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Dollar"},
    {OpenerAllem,
     {"CEE", "France", "Etats-Unis"},
     {"EUR - Euro", "FFR - Franc", "USD - Dollar"},
     "Valeur des monnaies pour 100 Deutsche Mark"},
}};

constexpr bool inOpenerOrder() {
    for (std::size_t k = 0; k < OpenerSheets.size(); ++k)
        if (OpenerSheets[k].openerId != OpenerMiseajour + static_cast<int>(k)) return false;
    return true;
}
static_assert(inOpenerOrder(), "openerSheet() finds an opener's row by its number");

}  // namespace

const OpenerSheet& openerSheet(int openerId) {
    assert(openerId >= OpenerMiseajour && openerId <= OpenerAllem);
    return OpenerSheets[static_cast<std::size_t>(openerId - OpenerMiseajour)];
}

void fillPrintRequest(PrintRequest& request, int openerId,
                      const std::array<std::string, RateCount>& valueTexts) {
    const OpenerSheet& sheet = openerSheet(openerId);
    request.valueTexts = valueTexts;
    for (std::size_t row = 0; row < 3; ++row)
        request.countryNames[row] = std::string(sheet.countryNames[row]);
    for (std::size_t row = 0; row < 3; ++row)
        request.currencyCaptions[row] = std::string(sheet.currencyCaptions[row]);
    request.sheetTitle = std::string(sheet.sheetTitle);
    request.openerId = sheet.openerId;
}

}  // namespace quorvel
