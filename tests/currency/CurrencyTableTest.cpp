// Tests of the currency table: lookups, the quotation units and the panels' row orders.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "currency/CurrencyTable.h"

namespace quorvel {
namespace {

// Gives the codes in the order of the positions, so a failed comparison names currencies instead
// of bare numbers.
std::vector<std::string> codesOf(const std::array<int, RateCount>& positions) {
    std::vector<std::string> codes;
    for (int position : positions) codes.emplace_back(currencyAt(position).code);
    return codes;
}

// The base is missing from its own panel. The other three keep the order EUR, FFR, USD, DEM with
// the base taken out, so the USD panel starts EUR, FFR, DEM.
TEST(CurrencyTableTest, PanelRowOrderPutsTheOtherThreeFirstThenBefToJpy) {
    struct Case {
        int base;
        std::vector<std::string> firstThree;
    };
    const Case cases[] = {
        {EUR, {"FFR", "USD", "DEM"}},
        {FFR, {"EUR", "USD", "DEM"}},
        {DEM, {"EUR", "FFR", "USD"}},
        {USD, {"EUR", "FFR", "DEM"}},
    };
    // These 16 follow the first three on each panel, so the comparison also holds RateCount to 19.
    const std::vector<std::string> common = {"BEF", "NLG", "ITL", "DKK", "IEP", "GBP",
                                             "GRD", "ESP", "PTE", "CHF", "SEK", "NOK",
                                             "FIM", "ATS", "CAD", "JPY"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(currencyAt(c.base).code) + " panel");
        std::vector<std::string> expected = c.firstThree;
        expected.insert(expected.end(), common.begin(), common.end());
        EXPECT_EQ(codesOf(panelRowOrder(c.base)), expected);
    }
}

// Checks both ways into the table against each other: by position to the code, and by code back to
// the position.
TEST(CurrencyTableTest, LookupByCodeFindsTheRowAtItsPosition) {
    for (const CurrencyInfo& currency : CurrencyTable) {
        SCOPED_TRACE(std::string(currency.code));
        EXPECT_EQ(currencyAt(currency.position).code, currency.code);
        const std::optional<CurrencyInfo> found = findCurrency(currency.code);
        // Ends the test here on a miss, before the empty optional is dereferenced below.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->position, currency.position);
    }
}

TEST(CurrencyTableTest, TheFrenchFrancIsFfrNeverFrf) {
    EXPECT_FALSE(findCurrency("FRF").has_value());
    // The lookup is case-sensitive, and an empty code finds nothing.
    EXPECT_FALSE(findCurrency("ffr").has_value());
    EXPECT_FALSE(findCurrency("").has_value());
    ASSERT_TRUE(findCurrency("FFR").has_value());
    EXPECT_EQ(findCurrency("FFR")->position, FFR);
}

TEST(CurrencyTableTest, TheNumberAtTheHeadOfACaptionIsTheQuotationUnit) {
    for (const CurrencyInfo& currency : CurrencyTable) {
        SCOPED_TRACE(std::string(currency.code));
        for (std::string_view caption : {currency.caption, currency.printCaption}) {
            // from_chars leaves this 1 untouched when the caption does not begin with a digit, so
            // such a currency must have unit 1; a caption beginning "100 " would give 100.
            int unit = 1;
            std::from_chars(caption.data(), caption.data() + caption.size(), unit);
            EXPECT_EQ(unit, currency.unit) << caption;
            EXPECT_NE(caption.find(currency.code), std::string_view::npos) << caption;
        }
        // The label is tied to the code, as in "lblFFR", so changing a code means changing its
        // label too.
        EXPECT_EQ(currency.valueLabel, "lbl" + std::string(currency.code));
    }
}

}  // namespace
}  // namespace quorvel
