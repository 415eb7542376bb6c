// The print request as each of the five openers fills it. What the sheets print for each opener
// is checked from the openers' own rows, in PrintSheetTest.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>

#include "printing/PrintRequest.h"
#include "support/SheetFigures.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, RateCount>;

using test::sheetFigures;

// What each opener's sheet shows on rows 1..3 and in its title. The editor and the euro panel
// print "FRR - Franc", the dollar and mark panels "FFR - Franc".
struct SheetTexts {
    Opener opener;
    std::array<std::string, 3> countries;
    std::array<std::string, 3> captions;
    std::string title;
};

const SheetTexts sheets[] = {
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
};

TEST(PrintRequestTest, EachOpenerFillsRowsTitleAndFiguresInOrder) {
    ASSERT_EQ(std::size(sheets), SheetOpeners.size());
    for (const SheetTexts& expected : sheets) {
        SCOPED_TRACE(static_cast<int>(expected.opener));
        PrintRequest request;
        const Texts figures = sheetFigures(std::to_string(static_cast<int>(expected.opener)));
        fillPrintRequest(request, expected.opener, figures);

        EXPECT_EQ(request.openerId, expected.opener);
        EXPECT_EQ(request.sheetTitle, expected.title);
        EXPECT_EQ(request.countryNames, expected.countries);
        EXPECT_EQ(request.currencyCaptions, expected.captions);
        // Figures row by row as the opener showed them: an empty label gives an empty figure.
        EXPECT_EQ(request.valueTexts, figures);
        EXPECT_EQ(request.valueTexts[2], "");
        EXPECT_EQ(request.valueTexts[18], "");
    }
}

TEST(PrintRequestTest, AnotherOpenerOverwritesEveryText) {
    PrintRequest request;
    fillPrintRequest(request, Opener::Allem, sheetFigures("old"));
    request.openerId = Opener::None;  // as the sheet leaves it when it closes

    Texts figures = sheetFigures("new");
    figures[0].clear();  // a figure shown before must not survive an empty label
    fillPrintRequest(request, Opener::Euro, figures);

    EXPECT_EQ(request.openerId, Opener::Euro);
    EXPECT_EQ(request.valueTexts, figures);
    const SheetTexts& euro = sheets[1];
    EXPECT_EQ(request.countryNames, euro.countries);
    EXPECT_EQ(request.currencyCaptions, euro.captions);
    EXPECT_EQ(request.sheetTitle, euro.title);
}

}  // namespace
}  // namespace quorvel
