// Figures for the print sheet, as an opener hands them over.
#pragma once

#include <array>
#include <string>

#include "currency/CurrencyTable.h"

namespace quorvel::test {

// One distinct figure a row, "<tag><row>,0625", with the labels of rows 3, 11 and 19 empty as an
// opener's empty labels give them.
inline std::array<std::string, RateCount> sheetFigures(const std::string& tag) {
    std::array<std::string, RateCount> texts;
    for (std::size_t row = 0; row < texts.size(); ++row)
        texts[row] = tag + std::to_string(row + 1) + ",0625";
    for (std::size_t empty : {2, 10, 18}) texts[empty].clear();
    return texts;
}

}  // namespace quorvel::test
