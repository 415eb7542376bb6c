// Lookups in the currency table.
#include "currency/CurrencyTable.h"

#include <cassert>

namespace quorvel {

const CurrencyInfo& currencyAt(int position) {
    assert(position >= 0 && position < CurrencyCount);
    return CurrencyTable[static_cast<std::size_t>(position)];
}

std::optional<CurrencyInfo> findCurrency(std::string_view code) {
    for (const CurrencyInfo& currency : CurrencyTable)
        if (currency.code == code) return currency;
    return std::nullopt;
}

std::array<int, RateCount> panelRowOrder(int basePosition) {
    assert(basePosition == EUR || basePosition == FFR || basePosition == USD ||
           basePosition == DEM);
    std::array<int, RateCount> rows{};
    std::size_t next = 0;
    // Three rows however wrong the base: a fourth would push JPY out of the array.
    for (int position : {EUR, FFR, USD, DEM})
        if (position != basePosition && next < 3) rows[next++] = position;
    // The euro panel has no euro row; its first three rows are FFR, USD, DEM.
    for (int position = DEM + 1; position < CurrencyCount; ++position) rows[next++] = position;
    return rows;
}

}  // namespace quorvel
