// When the calculator's tick reports a failed conversion: once per failing state, never over a box.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "calculator/CalculatorReports.h"
#include "support/NestingDialogs.h"
#include "support/RecordingDialogs.h"

namespace quorvel {
namespace {

using test::NestingDialogs;
using test::RecordingDialogs;

// The names stand for what one tick's conversion gave. The tables below show Division reported as
// error number 11 and Overflow as 6.
constexpr std::optional<Failure> Good = std::nullopt;
constexpr std::optional<Failure> Division = Failure::DivisionByZero;
constexpr std::optional<Failure> Overflow = Failure::Overflow;

// One tick as the window runs it: the failure the rule gives is reported through the reports.
void tick(CalculatorReports& reports, std::optional<Failure> outcome) {
    // The reports object remembers the failing state between ticks, so an empty answer covers both
    // a good conversion and a failure that was already reported.
    if (const std::optional<Failure> shown = reports.tickOutcome(outcome)) reports.report(*shown);
}

TEST(CalculatorReports, OneReportPerFailingState) {
    struct Case {
        const char* name;
        std::vector<std::optional<Failure>> ticks;
        std::vector<int> reports;
    };
    // In the last case the second Overflow adds nothing, but the return to Division does: 11, 6,
    // 11. A change of failure opens a new state even with no good tick in between.
    const Case cases[] = {
        {"good ticks report nothing", {Good, Good}, {}},
        {"the same failure tick after tick", {Division, Division, Division}, {11}},
        {"a good tick in between", {Division, Good, Division}, {11, 11}},
        {"another failure", {Division, Overflow, Overflow, Division}, {11, 6, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDialogs boxes;
        CalculatorReports reports(boxes);
        for (const std::optional<Failure>& outcome : c.ticks) tick(reports, outcome);
        EXPECT_EQ(boxes.errorNumbers(), c.reports);
    }
}

TEST(CalculatorReports, TheLoadSequenceStartsAfresh) {
    RecordingDialogs boxes;
    CalculatorReports reports(boxes);
    tick(reports, Division);
    // Starting afresh forgets the reported state without a good tick, so the same failure gives a
    // second 11. The third tick is silent again.
    reports.startAfresh();
    tick(reports, Division);
    tick(reports, Division);
    EXPECT_EQ(boxes.errorNumbers(), (std::vector<int>{11, 11}));
}

TEST(CalculatorReports, ATickInsideItsOwnReportOpensNoSecondOne) {
    NestingDialogs boxes;
    CalculatorReports reports(boxes);
    // The ticks run inside report(), while its box is still up. Both the failure being shown and a
    // different one are tried, because a changed failure would otherwise count as a new state.
    boxes.whileOpen = [&] {
        EXPECT_TRUE(reports.boxOpen());
        tick(reports, Division);
        tick(reports, Overflow);
    };
    tick(reports, Division);
    EXPECT_FALSE(reports.boxOpen());
    EXPECT_EQ(boxes.recorded.errorNumbers(), std::vector<int>{11});
}

TEST(CalculatorReports, AFailureWhileAnotherBoxIsOpenIsReportedAfterIt) {
    struct Case {
        const char* name;
        std::function<void(CalculatorReports&)> box;
    };
    const Case cases[] = {
        {"a load report", [](CalculatorReports& r) { r.report(Failure::FileNotFound); }},
        {"the division message",
         [](CalculatorReports& r) { r.message("Division par zero?", "Erreur"); }},
        {"a question", [](CalculatorReports& r) { r.askYesNo("?", "Erreur"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NestingDialogs boxes;
        CalculatorReports reports(boxes);
        // The failing tick under the box must not count as reported. If it did, the tick after the
        // box would find an old state and stay silent.
        boxes.whileOpen = [&] { tick(reports, Division); };
        c.box(reports);
        EXPECT_EQ(boxes.recorded.boxes.size(), 1U) << "no report over the open box";
        tick(reports, Division);
        EXPECT_EQ(boxes.recorded.boxes.size(), 2U);
        // The last box carries the text for number 11, so the second box comes from the tick and
        // is not a repeat of the first.
        EXPECT_EQ(boxes.recorded.boxes.back().text, "Erreur numéro 11 .");
    }
}

}  // namespace
}  // namespace quorvel
