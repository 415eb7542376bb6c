// Tests of the cross-rate arithmetic of the four panels, for a comma and a point separator.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "conversion/ComputeEquivalents.h"
#include "currency/NumberText.h"
#include "support/BySeparator.h"

namespace quorvel {
namespace {

// Looked up once, before any test runs, and used without a check, so both codes must stay in the
// currency table.
const int Gbp = findCurrency("GBP")->position;
const int Jpy = findCurrency("JPY")->position;

// The row of a panel that shows `code`.
std::size_t rowOf(int base, std::string_view code) {
    // The order holds currency positions by row, so the index found here is also the index into
    // the rows that ComputeEquivalents returns. A currency has no row on its own panel.
    const std::array<int, RateCount> order = panelRowOrder(base);
    for (std::size_t k = 0; k < order.size(); ++k)
        if (currencyAt(order[k]).code == code) return k;
    // An unknown code fails the test but still gives row 0, so the caller's indexing stays inside
    // the array and the remaining checks can run.
    ADD_FAILURE() << code << " has no row";
    return 0;
}

// The euro reference rates, FFR and DEM replaced by the rates of the worked examples.
RateStore exampleStore() {
    // Listed by position. Positions start at 1 and the array at 0, so position 1 (FFR) takes
    // rates[0] = 6.5.
    const double rates[RateCount] = {6.5,       1.1789,   0.0195,   40.3399,  0.0220371,
                                     1.93627,   0.074501, 0.787564, 0.7111,   3.4075,
                                     1.66386,   2.00482,  0.016168, 0.094696, 0.08855,
                                     0.0594573, 0.137603, 1.8004,   1.3373};
    RateStore store;
    for (int position = 1; position <= RateCount; ++position)
        store.set(position, rates[position - 1]);
    return store;
}

// Every row is empty or a number in the locale's form: never "inf", "nan" or another text.
void expectOnlyNumbersOrEmpty(const std::array<std::string, RateCount>& rows,
                              std::string_view sep) {
    // An empty row passes here, because a row without a result is empty. Which rows have to be
    // empty is for the calling test to check.
    for (const std::string& row : rows)
        if (!row.empty()) {
            EXPECT_TRUE(parseLocaleNumber(row, sep).has_value()) << row;
        }
}

// The texts below write the locale's separator as '#'.
class ComputeEquivalentsTest : public test::BySeparator {
protected:
    // With the comma, "15#3846" stands for "15,3846"; with the point, for "15.3846". One table of
    // cases thus serves both separators.
    ComputeEquivalentsTest() { marker = '#'; }
    // The amount passes through loc here, so callers write it with '#'. A text without '#' reaches
    // the calculation as it is.
    std::array<std::string, RateCount> compute(int base, std::string_view amount) const {
        return ComputeEquivalents(store, base, loc(amount), sep());
    }
    // GoogleTest builds a new fixture for each test and separator, so a rate changed in one test
    // does not reach the next.
    RateStore store = exampleStore();
};

INSTANTIATE_TEST_SUITE_P(Separators, ComputeEquivalentsTest, test::separators(),
                         test::separatorName);

// A row shows amount x row rate / base rate, the euro counting as 1, rounded to four decimals with
// the trailing zeros dropped. 100 francs give 100 / 6.5 = 15.3846 euros and 100 x 0.0195 / 6.5 =
// 0.3 marks. The euro panel multiplies without dividing: 2.5 x 6.5 = 16.25.
TEST_P(ComputeEquivalentsTest, WorkedExamples) {
    struct Case {
        int base;
        std::string_view amount;
        std::string_view code;
        std::string_view expected;
    };
    const Case cases[] = {
        {EUR, "2#5", "FFR", "16#25"},
        {FFR, "100#", "EUR", "15#3846"},
        {FFR, "100#", "DEM", "0#3"},
        {FFR, "1#", "EUR", "0#1538"},
        {DEM, "1#", "EUR", "51#2821"},
        {DEM, "1#", "FFR", "333#3333"},  // 6.5 / 0.0195
        {USD, "1#", "EUR", "0#8482"},    // 1 / 1.1789
        {USD, "10#", "JPY", "11#3436"},  // 10 x 1.3373 / 1.1789
        {FFR, "-1#", "EUR", "-0#1538"},
        // Products that fall on a halfway of the fourth decimal: the double of the product
        // divided by the base rate lands a hair above it, the product of the amount and the
        // quotient of the two rates a hair below, and the rounding tells them apart.
        {USD, "589#45", "FIM", "29#7287"},   // 589.45 x 0.0594573 / 1.1789 = 29.72865
        {USD, "2947#25", "NLG", "55#0928"},  // 2947.25 x 0.0220371 / 1.1789 = 55.09275
        {FFR, "2947#25", "DEM", "8#8418"},   // 2947.25 x 0.0195 / 6.5 = 8.84175
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(currencyAt(c.base).code) + " panel, " + std::string(c.amount) +
                     " -> " + std::string(c.code));
        EXPECT_EQ(compute(c.base, c.amount)[rowOf(c.base, c.code)], loc(c.expected));
    }
}

// A rate of 2 and these amounts are exact in binary, so the halves are true ties. 0.0625 / 2 =
// 0.03125 goes down to the even 2, and 0.1875 / 2 = 0.09375 goes up to the even 8. Rounding halves
// up would break the first, rounding them down the second.
TEST_P(ComputeEquivalentsTest, HalfwayGoesToTheEvenDigit) {
    store.set(FFR, 2.0);
    EXPECT_EQ(compute(FFR, "0#0625")[rowOf(FFR, "EUR")], loc("0#0312"));
    EXPECT_EQ(compute(FFR, "0#1875")[rowOf(FFR, "EUR")], loc("0#0938"));
    // The product comes before the division: 0.0625 x 1 / 2 for a rate of 1.
    store.set(USD, 1.0);
    EXPECT_EQ(compute(FFR, "0#0625")[rowOf(FFR, "USD")], loc("0#0312"));
}

// Zero is the bare "0", without the separator that the amount carries.
TEST_P(ComputeEquivalentsTest, ZeroShowsZeroInEveryRowOfEveryPanel) {
    for (int base : {EUR, FFR, DEM, USD}) {
        SCOPED_TRACE(currencyAt(base).code);
        for (std::string_view zero : {"0#", "00#", "0#000"}) {
            for (const std::string& row : compute(base, zero)) EXPECT_EQ(row, "0");
        }
    }
}

TEST_P(ComputeEquivalentsTest, LeadingZerosAndTheTrailingSeparatorChangeNothing) {
    for (int base : {EUR, FFR, DEM, USD}) {
        SCOPED_TRACE(currencyAt(base).code);
        const std::array<std::string, RateCount> seven = compute(base, "7#");
        EXPECT_EQ(compute(base, "007#"), seven);
        EXPECT_EQ(compute(base, "7"), seven);
        EXPECT_EQ(compute(base, "7#000"), seven);
        // Without this check the comparisons above would also hold if every call gave empty rows.
        EXPECT_NE(seven[0], "");
    }
}

// The euro panel skips the four-decimal rounding of the other panels: 7.25 x 0.0220371 shows all
// nine decimals of 0.159768975.
TEST_P(ComputeEquivalentsTest, TheEuroPanelShowsTheUnroundedProduct) {
    // Amount 1 shows every rate itself; 7,25 the exact product, every digit of it kept.
    struct Row {
        const char* code;
        const char* atOne;
        const char* atSevenAndAQuarter;
    } rows[] = {
        {"FFR", "6#5", "47#125"},
        {"USD", "1#1789", "8#547025"},
        {"DEM", "0#0195", "0#141375"},
        {"BEF", "40#3399", "292#464275"},
        {"NLG", "0#0220371", "0#159768975"},
        {"ITL", "1#93627", "14#0379575"},
        {"DKK", "0#074501", "0#54013225"},
        {"IEP", "0#787564", "5#709839"},
        {"GBP", "0#7111", "5#155475"},
        {"GRD", "3#4075", "24#704375"},
        {"ESP", "1#66386", "12#062985"},
        {"PTE", "2#00482", "14#534945"},
        {"CHF", "0#016168", "0#117218"},
        {"SEK", "0#094696", "0#686546"},
        {"NOK", "0#08855", "0#6419875"},
        {"FIM", "0#0594573", "0#431065425"},
        {"ATS", "0#137603", "0#99762175"},
        {"CAD", "1#8004", "13#0529"},
        {"JPY", "1#3373", "9#695425"},
    };
    const std::array<std::string, RateCount> ones = compute(EUR, "1#");
    const std::array<std::string, RateCount> products = compute(EUR, "7#25");
    // The loop reads rows[k] for each of the RateCount rows, so the table must have exactly that
    // many entries.
    ASSERT_EQ(std::size(rows), RateCount);
    for (std::size_t k = 0; k < RateCount; ++k) {
        SCOPED_TRACE(rows[k].code);
        EXPECT_EQ(currencyAt(panelRowOrder(EUR)[k]).code, rows[k].code);
        EXPECT_EQ(ones[k], loc(rows[k].atOne));
        EXPECT_EQ(products[k], loc(rows[k].atSevenAndAQuarter));
    }
    store.set(USD, 0.12345);
    EXPECT_EQ(compute(EUR, "1#1")[rowOf(EUR, "USD")], loc("0#135795"));
    // The other panels never show more than four decimals.
    for (int base : {FFR, DEM, USD}) {
        for (const std::string& row : compute(base, "1#1")) {
            // The decimals are the characters after the separator: "7,1534" has its separator at
            // 1, which leaves 6 - 1 - 1 = 4. A row without a separator is a whole number and has
            // none to count.
            const std::size_t at = row.find(sep());
            if (at != std::string::npos) {
                EXPECT_LE(row.size() - at - sep().size(), 4U) << row;
            }
        }
    }
    // Large products switch to the exponent form.
    EXPECT_EQ(compute(EUR, "1000000000000000#")[rowOf(EUR, "FFR")], loc("6#5E+15"));
}

// Saved texts hold a point whatever the locale's separator is, and "53." with nothing after the
// point reads as 53. With 6.5 francs the base rate cancels out: 6.5 x 53 / 6.5 = 53.
TEST_P(ComputeEquivalentsTest, SavedTextsAreUsedAsTheirNumbers) {
    store.set(FFR, SavedText{"6.5"});
    store.set(DEM, SavedText{"0.0195"});
    store.set(Jpy, SavedText{"53."});
    EXPECT_EQ(compute(FFR, "100#")[rowOf(FFR, "DEM")], loc("0#3"));
    EXPECT_EQ(compute(FFR, "6#5")[rowOf(FFR, "JPY")], "53");
    EXPECT_EQ(compute(EUR, "2#")[rowOf(EUR, "JPY")], "106");
}

TEST_P(ComputeEquivalentsTest, RowsThatGiveNoNumberAreEmpty) {
    struct Case {
        std::string name;
        int base;
        int position;  // the entry changed
        RateEntry entry;
        std::string_view amount;
        std::string_view code;      // the row looked at
        std::string_view expected;  // '#' is the separator
    };
    // Times 1000000000 this is 1e309, past the largest double of about 1.8e308, so the product
    // becomes infinite and the row must be empty.
    const double huge = 1e300;
    // An empty rate gives "0" on the euro panel but an empty row on the others, while a rate of
    // 0.0 gives "0" there too. The divided panels also have an upper limit: 1000000 x 1e10 / 6.5
    // is about 1.5e15, beyond the 922337203685477 that is still shown.
    const Case cases[] = {
        // The euro panel: an empty rate counts as zero.
        {"euro panel, empty rate", EUR, Gbp, std::monostate{}, "5#", "GBP", "0"},
        {"euro panel, empty saved text", EUR, Gbp, SavedText{""}, "5#", "GBP", "0"},
        {"euro panel, unusable rate", EUR, Gbp, Unusable{}, "5#", "GBP", ""},
        {"euro panel, saved text no number", EUR, Gbp, SavedText{"x"}, "5#", "GBP", ""},
        {"euro panel, double overflow", EUR, Gbp, huge, "1000000000#", "GBP", ""},
        {"euro panel, others still shown", EUR, Gbp, Unusable{}, "2#5", "FFR", "16#25"},
        // The other panels: a row without its rate is empty, the others stay.
        {"franc panel, empty row rate", FFR, Gbp, std::monostate{}, "5#", "GBP", ""},
        {"franc panel, unusable row rate", FFR, Gbp, Unusable{}, "5#", "GBP", ""},
        {"franc panel, euro row stays", FFR, Gbp, Unusable{}, "100#", "EUR", "15#3846"},
        {"franc panel, beyond the range", FFR, Gbp, 1e10, "1000000#", "GBP", ""},
        {"franc panel, double overflow", FFR, Gbp, huge, "1000000000#", "GBP", ""},
        {"franc panel, euro row beyond the range", FFR, FFR, 6.5, "10000000000000000#", "EUR", ""},
        {"franc panel, last in range", FFR, FFR, 1.0, "922337203685477#", "EUR", "922337203685477"},
        {"franc panel, a zero row rate", FFR, Gbp, 0.0, "5#", "GBP", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own fresh store, so no case sees the rate of the one before.
        RateStore changed = exampleStore();
        changed.set(c.position, c.entry);
        const std::array<std::string, RateCount> rows =
            ComputeEquivalents(changed, c.base, loc(c.amount), sep());
        EXPECT_EQ(rows[rowOf(c.base, c.code)], loc(c.expected));
        expectOnlyNumbersOrEmpty(rows, sep());
    }
}

// The panel's own rate divides every row, the euro row included, so one bad divisor leaves nothing
// to show. An empty rate cannot be used as zero here, and "1,5" is no number even where the locale
// writes a comma. The euro panel is left out because it has no rate to divide by.
TEST_P(ComputeEquivalentsTest, ABaseRateThatCannotDivideEmptiesEveryRow) {
    struct Case {
        std::string name;
        RateEntry entry;
    };
    const Case cases[] = {
        {"empty", std::monostate{}},
        {"empty saved text", SavedText{""}},
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"unusable", Unusable{}},
        {"saved text no number", SavedText{"1,5"}},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
    };
    for (int base : {FFR, DEM, USD}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(currencyAt(base).code) + " base rate " + c.name);
            RateStore changed = exampleStore();
            changed.set(base, c.entry);
            for (const std::string& row : ComputeEquivalents(changed, base, loc("5#"), sep()))
                EXPECT_EQ(row, "");
        }
    }
}

TEST_P(ComputeEquivalentsTest, AnAmountThatIsNoNumberEmptiesEveryRow) {
    // The separator of the other locale is refused rather than skipped, so "1.5" is not read as 15
    // under the comma. Four hundred nines have the form of a number but exceed the range of a
    // double.
    const std::string amounts[] = {"", "abc", "1" + otherSep() + "5", "-",
                                   std::string(400, '9') + "#"};
    for (int base : {EUR, FFR, DEM, USD}) {
        for (const std::string& amount : amounts) {
            SCOPED_TRACE(std::string(currencyAt(base).code) + " '" + amount.substr(0, 10) + "'");
            for (const std::string& row : compute(base, amount)) EXPECT_EQ(row, "");
        }
    }
}

// These rates enter the store as doubles, without passing through any text, so the calculation
// itself has to catch them. On the euro panel they multiply the amount, on the others they sit in
// a single row.
TEST(ComputeEquivalentsStoreTest, NonFiniteRatesSetDirectlyNeverShowInfOrNan) {
    RateStore store = exampleStore();
    store.set(Gbp, std::numeric_limits<double>::infinity());
    store.set(Jpy, std::numeric_limits<double>::quiet_NaN());
    for (int base : {EUR, FFR, DEM, USD}) {
        const std::array<std::string, RateCount> rows = ComputeEquivalents(store, base, "3,", ",");
        EXPECT_EQ(rows[rowOf(base, "GBP")], "");
        EXPECT_EQ(rows[rowOf(base, "JPY")], "");
        expectOnlyNumbersOrEmpty(rows, ",");
    }
}

// The remembered rows follow every input: after a first call, the same inputs compute nothing,
// and a change of any one of them gives the rows ComputeEquivalents gives for the new inputs.
TEST(EquivalentsTest, AnyChangedInputGivesTheFreshRows) {
    struct Inputs {
        RateStore store = exampleStore();
        int base = EUR;
        std::string amount = "100";  // the same text under either separator
        std::string sep = ",";
    };
    struct Case {
        const char* what;
        void (*change)(Inputs&);
    } const cases[] = {
        {"a rate", [](Inputs& in) { in.store.set(Gbp, 0.75); }},
        {"a rate made empty", [](Inputs& in) { in.store.set(Gbp, std::monostate{}); }},
        {"a rate saved as its text", [](Inputs& in) { in.store.set(Gbp, SavedText{"0.75"}); }},
        {"a rate made -0", [](Inputs& in) { in.store.set(Gbp, -0.0); }},
        {"the last rate", [](Inputs& in) { in.store.set(RateCount, 1.5); }},
        {"the panel", [](Inputs& in) { in.base = FFR; }},
        {"the amount", [](Inputs& in) { in.amount = "12,5"; }},
        {"the separator", [](Inputs& in) { in.sep = "."; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inputs in;
        // Starting from 0.0 makes two cases strict. -0.0 compares equal to 0.0, and an empty rate
        // shows the same "0" on the euro panel, yet both count as a change. Comparing the rates
        // with == or comparing the finished rows would miss them.
        in.store.set(Gbp, 0.0);
        Equivalents equivalents;
        ASSERT_TRUE(equivalents.changed(in.store, in.base, in.amount, in.sep));
        // An empty result means that nothing changed and the caller can keep the rows it has.
        EXPECT_FALSE(equivalents.changed(in.store, in.base, in.amount, in.sep))
            << "the same inputs again";
        c.change(in);
        const std::optional<std::array<std::string, RateCount>> rows =
            equivalents.changed(in.store, in.base, in.amount, in.sep);
        ASSERT_TRUE(rows);
        EXPECT_EQ(*rows, ComputeEquivalents(in.store, in.base, in.amount, in.sep));
        // The second set of inputs must be remembered in its turn, or each later call would
        // compute again.
        EXPECT_FALSE(equivalents.changed(in.store, in.base, in.amount, in.sep));
    }
}

}  // namespace
}  // namespace quorvel
