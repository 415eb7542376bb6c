// The bank's rates into the editor's rows, without a window: what fills, what is refused.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "currency/NumberText.h"
#include "editor/RateImport.h"
#include "support/BankFiles.h"

namespace quorvel {
namespace {

// Fixed, so the days used below keep their distance from it: 2027-01-05 is tomorrow and is taken,
// 2027-01-06 is one day too far and is refused, 2026-12-20 is 15 days old.
constexpr CalendarDay Today{2027, 1, 4};
constexpr int GBPRow = 9;

// The editor's state as the editor opens it over the shipped rates, GBP selected and "0,8"
// being keyed into it.
struct OpenedState {
    // Rows count from 1 and the arrays from 0, hence row - 1. The labels are filled and GBP is
    // selected before the keys, which go to the selected row.
    OpenedState() {
        for (int row = 1; row <= RateCount; ++row) store.set(row, shipped[row - 1]);
        state.fillLabels(store);
        state.select(GBPRow);
        state.digit(0);
        state.decimal();
        state.digit(8);
        // Cleared last, so that a 1 read after an import was set by the import and not by this
        // setup.
        state.RatesModified = 0;
    }
    // Amounts for one euro in each row's own quotation. A row quoted by the hundred counts
    // hundreds: DEM is 0.0195583 because a euro is 1.95583 marks, and JPY is 1.3373 for 133.73
    // yen.
    static constexpr std::array<double, RateCount> shipped{
        6.55957,  1.1789,    0.0195583, 40.3399, 0.0220371, 1.93627,  0.074501,
        0.787564, 0.7111,    3.4075,    1.66386, 2.00482,   0.016168, 0.094696,
        0.08855,  0.0594573, 0.137603,  1.8004,  1.3373};
    RateStore store;
    RateEditorState state{","};
};

// A row floats when test::BankDayRows lists it; the pairs there hold the row number and the label
// text expected after the import.
bool isFloating(int row) {
    for (const auto& [floating, text] : test::BankDayRows)
        if (floating == row) return true;
    return false;
}

TEST(ImportReferenceRates, TheEightFloatingRowsTakeTheDaysRatesInTheirQuotationUnits) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"daily XML", test::dailyXml()},
        {"daily CSV", test::dailyCsv()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedState opened;
        // Copied before the import, which writes into the same labelTexts; the rows the bank does
        // not quote are compared with it.
        const std::array<std::string, RateCount> before = opened.state.labelTexts;
        const ImportOutcome outcome = importReferenceRates(opened.state, c.bytes, Today);
        EXPECT_TRUE(outcome.filled);
        // The whole text is compared, so it also shows that no "passe de" is added: JPY goes from
        // 1.3373 to 1.8524, about 1.39 times, short of the double.
        EXPECT_EQ(outcome.message,
                  "Cours de référence de la BCE du 2 janvier 2027 : USD, DKK, GBP, CHF, SEK, NOK, "
                  "CAD et JPY remplis. Enregistrez-les pour les garder.");
        for (const auto& [row, text] : test::BankDayRows)
            EXPECT_EQ(opened.state.labelTexts[row - 1], text) << currencyAt(row).code;
        for (int row = 1; row <= RateCount; ++row) {
            if (!isFloating(row)) {
                EXPECT_EQ(opened.state.labelTexts[row - 1], before[row - 1])
                    << currencyAt(row).code;
            }
        }
        EXPECT_EQ(opened.state.RatesModified, 1);
        // The selection stays; the entry being keyed ends.
        EXPECT_EQ(opened.state.selectedRow(), GBPRow);
        EXPECT_EQ(opened.state.entry.state, EntryState::NONE);
        EXPECT_FALSE(opened.state.entry.PointKeyed);
    }
}

// The rates the message compares the new ones with are those the rows show, keyed ones
// included, each against its own currency.
TEST(ImportReferenceRates, TheMessageComparesWithTheRatesTheRowsShow) {
    OpenedState opened;
    opened.state.select(19);  // JPY, keyed 9 per 100 yen: the bank's 1.8524 is under half
    opened.state.digit(9);
    opened.state.select(7);  // DKK, keyed 0.01: the bank's 0.074672 is over the double
    opened.state.digit(0);
    opened.state.decimal();
    opened.state.digit(0);
    opened.state.digit(1);
    // Indexed like floatingRows(), so shown[i] is the rate of row rows[i]. It has to be read
    // before the import, which overwrites those labels.
    std::array<std::optional<double>, FloatingCount> shown;
    const std::array<int, FloatingCount> rows = floatingRows();
    for (std::size_t i = 0; i < FloatingCount; ++i)
        shown[i] = parseFileNumber(opened.state.labelTexts[static_cast<std::size_t>(rows[i] - 1)]);
    const std::string bytes = test::dailyXml();
    const ImportOutcome outcome = importReferenceRates(opened.state, bytes, Today);
    const ReferenceReading reading = readReferenceRates(bytes, Today);
    const auto& day = std::get<ReferenceDay>(reading);
    // This equality shows only that the import passes the right day and rates to importMessage;
    // the two searches below pin the old JPY and DKK figures in the text itself.
    EXPECT_EQ(outcome.message, importMessage(day, Today, shown, ","));
    EXPECT_NE(outcome.message.find("JPY passe de 9"), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("DKK passe de 0,01"), std::string::npos) << outcome.message;
}

// Anything but a day of all eight is refused with the reader's reason, and the state stays
// exactly as it was, the entry being keyed included.
TEST(ImportReferenceRates, ARefusedFileChangesNothing) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an HTML page",
         "<!DOCTYPE html>\n<html><head><title>Just a moment...</title></head>"
         "<body>Checking your browser</body></html>\n"},
        {"an empty file", ""},
        {"a text", "USD 1.1617\nJPY 185.24\n"},
        {"a truncated file", test::dailyXml().substr(0, 700)},
        {"a day without CHF", test::dailyXml(test::BankDay, {{"CHF", ""}})},
        {"a day with JPY at zero", test::dailyXml(test::BankDay, {{"JPY", "0"}})},
        {"a day with USD not a number", test::dailyCsv({{"USD", "1,16"}})},
        {"a day after tomorrow", test::dailyXml("2027-01-06")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedState opened;
        const RateEditorState before = opened.state;
        const ImportOutcome outcome = importReferenceRates(opened.state, c.bytes, Today);
        EXPECT_FALSE(outcome.filled);
        const ReferenceReading reading = readReferenceRates(c.bytes, Today);
        // Ends the test if the bytes were read as a day, since std::get on the alternative not
        // held would throw.
        ASSERT_TRUE(std::holds_alternative<ReferenceRefusal>(reading));
        EXPECT_EQ(outcome.message, std::get<ReferenceRefusal>(reading).reason);
        // Two empty texts would satisfy the equality above, so the reason must also say something.
        EXPECT_FALSE(outcome.message.empty());
        EXPECT_EQ(opened.state.labelTexts, before.labelTexts);
        EXPECT_EQ(opened.state.RatesModified, 0);
        EXPECT_EQ(opened.state.SelectionFlags, before.SelectionFlags);
        EXPECT_EQ(opened.state.entry.Readout, "0,8");
        EXPECT_TRUE(opened.state.entry.PointKeyed);
    }
}

// Both imports go into the same state, so the second also shows that rows already filled can be
// filled again.
TEST(ImportReferenceRates, TomorrowsRatesAreTakenAndAnOldDaySaysItsAge) {
    OpenedState opened;
    EXPECT_TRUE(importReferenceRates(opened.state, test::dailyXml("2027-01-05"), Today).filled);
    // Eleven days from 20 to 31 December and four in January make the 15 the message must give.
    const ImportOutcome old =
        importReferenceRates(opened.state, test::dailyXml("2026-12-20"), Today);
    EXPECT_TRUE(old.filled);
    EXPECT_NE(old.message.find("du 20 décembre 2026"), std::string::npos) << old.message;
    EXPECT_NE(old.message.find("15 jours"), std::string::npos) << old.message;
}

// This reads the machine's clock, so only ranges can be checked, not an exact date.
TEST(LocalToday, IsTheMachinesDate) {
    const CalendarDay today = localToday();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

}  // namespace
}  // namespace quorvel
