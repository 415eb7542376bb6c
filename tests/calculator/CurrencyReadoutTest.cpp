// The calculator's second display: the conversion of its readout and the texts of its labels.
#include <gtest/gtest.h>

#include <string>

#include "calculator/CurrencyReadout.h"

namespace quorvel {
namespace {

// Runs the calculator's readout conversion over a table of amounts, rates and directions, then
// checks the label pairs shown beside it. Each conversion row puts one rate into a fresh store at
// its target's position, converts the readout text, and compares the outcome, either a text or a
// failure, after both sides are turned into strings. A separate test fills three positions at once
// to show that a target reads its own rate. The label test needs no store and goes through the
// target's table entry alone.
constexpr CalcTarget Franc = CalcTarget::Franc;
constexpr CalcTarget Dollar = CalcTarget::Dollar;
constexpr CalcTarget Mark = CalcTarget::Mark;

// Rows fill these fields by position, so a field added or moved here must be moved in every row
// too.
struct Case {
    const char* name;
    const char* readout;
    const char* sep;
    CalcTarget target;
    RateEntry rate;  // the target's entry in the store
    // False multiplies euros by the rate, 10 * 6.5 = 65; true divides to get back to euros, 100 /
    // 6.5 = 15.3846 at four decimals.
    bool permuted;
    ReadoutConversion expected;
};

// The quotes keep a converted text distinct from a failure, and a mismatch prints as readable text
// in the test log.
std::string describe(const ReadoutConversion& result) {
    if (const std::string* text = std::get_if<std::string>(&result)) return "'" + *text + "'";
    return "failure " + std::to_string(number(std::get<Failure>(result)));
}

// 400 nines are far above the largest double, about 1.8e308, so reading them as a number
// overflows.
const std::string digits400(400, '9');

TEST(ConvertReadout, TableOfCases) {
    // The last row keeps only a pointer into this string, so it must be declared before the table
    // and outlive it.
    const std::string huge = digits400 + ",";
    // Ties go to the even digit: 0.0625 / 2 = 0.03125 gives 0,0312, while 0.1875 / 2 = 0.09375
    // gives 0,0938. The row "-5," with no rate expects "0,", so the sign has to be tested before
    // the rate. For marks the rate is multiplied by 100 first, which takes 1e307 past a double.
    const Case cases[] = {
        // With a franc rate of 6.5 on a French system.
        {"ten euros in francs", "10,", ",", Franc, 6.5, false, std::string("65")},
        {"the zero text", "0,", ",", Franc, 6.5, false, std::string("0")},
        {"zero divided", "0,", ",", Franc, 6.5, true, std::string("0")},
        {"a hundred francs in euros", "100,", ",", Franc, 6.5, true, std::string("15,3846")},
        {"one franc in euros", "1,", ",", Franc, 6.5, true, std::string("0,1538")},
        {"a third of a euro, rounded", "0,333333333333333", ",", Franc, 6.5, false,
         std::string("2,1667")},
        {"a result shown with a point", "100.", ".", Franc, 6.5, true, std::string("15.3846")},
        {"halfway goes to the even digit", "0,0625", ",", Franc, 2.0, true, std::string("0,0312")},
        {"halfway up to the even digit", "0,1875", ",", Franc, 2.0, true, std::string("0,0938")},
        {"leading zeros", "007,", ",", Franc, 6.5, false, std::string("45,5")},
        {"a rate saved by the editor", "10,", ",", Franc, SavedText{"6.5"}, false,
         std::string("65")},
        {"dollars", "10,", ",", Dollar, 1.1789, false, std::string("11,789")},
        {"a negative rate is still a number", "2,", ",", Dollar, -1.5, false, std::string("-3")},
        // The stored mark rate counts hundreds of marks; the calculator shows single marks.
        {"a hundred euros in marks", "100,", ",", Mark, 0.0195583, false, std::string("195,583")},
        {"marks back to euros", "195,583", ",", Mark, 0.0195583, true, std::string("100")},
        {"one mark in euros", "1,", ",", Mark, 0.0195583, true, std::string("0,5113")},
        // A negative amount is never converted, and the text is a comma whatever the locale.
        {"negative result", "-10", ",", Franc, 6.5, false, std::string("0,")},
        {"lone minus sign", "-", ",", Franc, 6.5, true, std::string("0,")},
        {"negative zero being keyed", "-0,", ",", Franc, 6.5, false, std::string("0,")},
        {"negative with a point separator", "-5.", ".", Franc, 6.5, false, std::string("0,")},
        {"negative needs no rate", "-5,", ",", Franc, std::monostate{}, true, std::string("0,")},
        // No usable rate.
        {"rate never read, dividing", "10,", ",", Franc, std::monostate{}, true,
         Failure::DivisionByZero},
        {"rate never read, multiplying", "10,", ",", Dollar, std::monostate{}, false,
         Failure::DivisionByZero},
        {"rate not a number", "10,", ",", Mark, Unusable{}, false, Failure::DivisionByZero},
        {"saved empty text", "10,", ",", Franc, SavedText{""}, true, Failure::DivisionByZero},
        {"zero rate, dividing", "10,", ",", Franc, 0.0, true, Failure::DivisionByZero},
        {"zero rate, multiplying", "10,", ",", Franc, 0.0, false, std::string("0")},
        // Beyond the four-decimal range (about 922 337 203 685 477) or a double's.
        {"a large result within the range", "100000000000000,", ",", Franc, 6.5, false,
         std::string("650000000000000")},
        {"product beyond the range", "1000000000000000,", ",", Franc, 6.5, false,
         Failure::Overflow},
        {"quotient beyond the range", "1,", ",", Dollar, 1e-300, true, Failure::Overflow},
        {"scaled mark rate beyond a double", "1,", ",", Mark, 1e307, false, Failure::Overflow},
        {"readout beyond a double", huge.c_str(), ",", Franc, 6.5, false, Failure::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps a rate set by an earlier row from hiding a missing one.
        RateStore store;
        store.set(calcTargetInfo(c.target).position, c.rate);
        const ReadoutConversion result =
            convertReadout(c.readout, c.sep, store, calcTargetInfo(c.target), c.permuted);
        EXPECT_EQ(describe(result), describe(c.expected));
    }
}

TEST(ConvertReadout, ReadsOnlyTheTargetsRate) {
    // The three rates give three different answers for the same 10 euros, so reading a neighbour's
    // position would show: the franc target would give 20 with the rate at position 2.
    RateStore store;
    store.set(1, 6.5);
    store.set(2, 2.0);
    store.set(3, 0.01);
    EXPECT_EQ(describe(convertReadout("10,", ",", store, calcTargetInfo(Franc), false)), "'65'");
    EXPECT_EQ(describe(convertReadout("10,", ",", store, calcTargetInfo(Dollar), false)), "'20'");
    // The mark rate is scaled to single marks, 0.01 * 100 = 1, so 10 euros stay 10.
    EXPECT_EQ(describe(convertReadout("10,", ",", store, calcTargetInfo(Mark), false)), "'10'");
}

TEST(CalcTargets, LabelsByTargetAndDirection) {
    struct Labels {
        CalcTarget target;
        const char* name;
        int position;
        ReadoutLabels load;
        ReadoutLabels permuterOff;
        // The same two words as permuterOff in reverse order, since the amount keyed is now in the
        // target currency.
        ReadoutLabels permuterOn;
    };
    // Only the dollar's word differs between the load sequence and Permuter.
    const Labels cases[] = {
        {Franc, "Franc", FFR, {"Euros", "Francs"}, {"Euros", "Francs"}, {"Francs", "Euros"}},
        {Dollar, "Dollar", USD, {"Euros", "Dollar"}, {"Euros", "Dollars"}, {"Dollars", "Euros"}},
        {Mark, "Mark", DEM, {"Euros", "Marks"}, {"Euros", "Marks"}, {"Marks", "Euros"}},
    };
    for (const Labels& c : cases) {
        SCOPED_TRACE(c.name);
        const CalcTargetInfo& target = calcTargetInfo(c.target);
        // Catches a lookup that returns another target's entry, which the labels alone would
        // report less directly.
        EXPECT_EQ(target.target, c.target);
        EXPECT_EQ(target.position, c.position);
        EXPECT_EQ(loadLabels(target), c.load);
        EXPECT_EQ(permuterLabels(target, false), c.permuterOff);
        EXPECT_EQ(permuterLabels(target, true), c.permuterOn);
    }
}

}  // namespace
}  // namespace quorvel
