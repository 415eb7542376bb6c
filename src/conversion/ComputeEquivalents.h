// The cross-rate arithmetic of a conversion panel.
#pragma once

#include <array>
#include <optional>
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

// ComputeEquivalents remembered: what the last rows were computed from. A panel asks ten times a
// second whether its rows changed; they change only with a rate, the panel, the amount or the
// separator, so a call with the same ones as the last computes nothing.
class Equivalents {
public:
    // The rows for these inputs, or nothing when they are those of the last call: its rows stand.
    std::optional<std::array<std::string, RateCount>> changed(const RateStore& store,
                                                              int basePosition,
                                                              std::string_view amountText,
                                                              std::string_view sep);

private:
    bool sameInputs(const RateStore& store, int basePosition, std::string_view amountText,
                    std::string_view sep) const;

    bool m_computed = false;
    std::array<RateEntry, RateCount> m_entries{};
    int m_base = 0;
    std::string m_amount;
    std::string m_sep;
};

}  // namespace quorvel
