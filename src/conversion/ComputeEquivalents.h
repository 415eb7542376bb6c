// The cross-rate arithmetic of a conversion panel.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "currency/CurrencyTable.h"
#include "currency/RateStore.h"

namespace quorvel {

// The nineteen row texts of the panel of `basePosition` (EUR, FFR, USD or DEM) for the keypad's
// amount text, in the panel's row order (panelRowOrder). The euro panel shows A x r(X) unrounded
// in the general form (an empty rate counts as zero); the others show (A x r(X)) / r(B), or
// A / r(B) for the euro row, as four-decimal numbers. A row whose computation gives no number (a
// missing, zero or unusable rate, a result beyond the four-decimal range, a double overflow)
// shows an empty text; an amount text that is not a number (the keypad never makes one) empties
// every row. Pure: reads the store, changes nothing, throws nothing.
std::array<std::string, RateCount> ComputeEquivalents(const RateStore& store, int basePosition,
                                                      std::string_view amountText,
                                                      std::string_view sep);

}  // namespace quorvel
