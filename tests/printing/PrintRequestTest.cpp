// The print request as each of the five openers fills it. What the sheets print for each opener
// is checked from the openers' own rows, in PrintSheetTest.
#include <gtest/gtest.h>

#include <string>

#include "printing/PrintRequest.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, RateCount>;

// The texts of an opener's rows 1..3 as the record holds them.
std::array<std::string, 3> strings(const std::array<std::string_view, 3>& texts) {
    return {std::string(texts[0]), std::string(texts[1]), std::string(texts[2])};
}

// Distinct figures, one per row, with an empty one on row 2 and one on row 19.
Texts sampleFigures(const std::string& tag) {
    Texts texts;
    for (std::size_t row = 0; row < texts.size(); ++row)
        texts[row] = tag + std::to_string(row + 1) + ",25";
    texts[1].clear();
    texts[18].clear();
    return texts;
}

TEST(PrintRequestTest, EachOpenerFillsRowsTitleAndFiguresInOrder) {
    for (Opener opener : SheetOpeners) {
        SCOPED_TRACE(static_cast<int>(opener));
        PrintRequest request;
        const Texts figures = sampleFigures(std::to_string(static_cast<int>(opener)));
        fillPrintRequest(request, opener, figures);

        const OpenerSheet& sheet = openerSheet(opener);
        EXPECT_EQ(sheet.openerId, opener);
        EXPECT_EQ(request.openerId, opener);
        EXPECT_EQ(request.sheetTitle, sheet.sheetTitle);
        EXPECT_EQ(request.countryNames, strings(sheet.countryNames));
        EXPECT_EQ(request.currencyCaptions, strings(sheet.currencyCaptions));
        // Figures row by row as the opener showed them: an empty label gives an empty figure.
        EXPECT_EQ(request.valueTexts, figures);
        EXPECT_EQ(request.valueTexts[1], "");
        EXPECT_EQ(request.valueTexts[18], "");
    }
}

TEST(PrintRequestTest, AnotherOpenerOverwritesEveryText) {
    PrintRequest request;
    fillPrintRequest(request, Opener::Allem, sampleFigures("old"));
    request.openerId = Opener::None;  // as the sheet leaves it when it closes

    Texts figures = sampleFigures("new");
    figures[0].clear();  // a figure shown before must not survive an empty label
    fillPrintRequest(request, Opener::Euro, figures);

    EXPECT_EQ(request.openerId, Opener::Euro);
    EXPECT_EQ(request.valueTexts, figures);
    const OpenerSheet& euro = openerSheet(Opener::Euro);
    EXPECT_EQ(request.countryNames, strings(euro.countryNames));
    EXPECT_EQ(request.currencyCaptions, strings(euro.currencyCaptions));
    EXPECT_EQ(request.sheetTitle, euro.sheetTitle);
}

}  // namespace
}  // namespace quorvel
