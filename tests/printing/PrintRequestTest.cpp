// The print request as each of the five openers fills it.
#include <gtest/gtest.h>

#include <string>

#include "printing/PrintRequest.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, RateCount>;

// What the sheet shows from each opener, written out as the sheets have always printed it.
struct OpenerCase {
    Opener openerId;
    const char* window;
    std::array<const char*, 3> countries;
    std::array<const char*, 3> captions;
    const char* title;
};

const OpenerCase Openers[] = {
    {Opener::Miseajour,
     "frmMiseajour",
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {Opener::Euro,
     "frmEuro",
     {"France", "Etats-Unis", "Allemagne"},
     {"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Euro"},
    {Opener::Franc,
     "frmFranc",
     {"CEE", "Etats-Unis", "Allemagne"},
     {"EUR - Euro", "USD - Dollar", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Franc"},
    {Opener::Etats,
     "frmEtats",
     {"CEE", "France", "Allemagne"},
     {"EUR - Euro", "FFR - Franc", "100 DEM - D Mark"},
     "Valeur des monnaies pour 1 Dollar"},
    {Opener::Allem,
     "frmAllem",
     {"CEE", "France", "Etats-Unis"},
     {"EUR - Euro", "FFR - Franc", "USD - Dollar"},
     "Valeur des monnaies pour 100 Deutsche Mark"},
};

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
    for (const OpenerCase& c : Openers) {
        SCOPED_TRACE(c.window);
        PrintRequest request;
        const Texts figures = sampleFigures(c.window);
        fillPrintRequest(request, c.openerId, figures);

        EXPECT_EQ(request.openerId, c.openerId);
        EXPECT_EQ(request.sheetTitle, c.title);
        for (std::size_t row = 0; row < 3; ++row) {
            EXPECT_EQ(request.countryNames[row], c.countries[row]) << "row " << row + 1;
            EXPECT_EQ(request.currencyCaptions[row], c.captions[row]) << "row " << row + 1;
        }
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
    EXPECT_EQ(request.countryNames,
              (std::array<std::string, 3>{"France", "Etats-Unis", "Allemagne"}));
    EXPECT_EQ(request.currencyCaptions,
              (std::array<std::string, 3>{"FRR - Franc", "USD - Dollar", "100 DEM - D Mark"}));
    EXPECT_EQ(request.sheetTitle, "Valeur des monnaies pour 1 Euro");
}

}  // namespace
}  // namespace quorvel
