// The calculator window: its converted display, Permuter, the currency entries, placement, reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "calculator/CalculatorWindow.h"
#include "support/FakeServices.h"
#include "support/NestingDialogs.h"
#include "support/OpenWindow.h"
#include "support/PaintLog.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/Separator.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include "ui/Fonts.h"
#include "ui/QtDialogs.h"
#include "ui/Twips.h"

namespace quorvel {
namespace {

// Short names so that the case tables stay readable. A target is not a position: Franc, Dollar and
// Mark say what the calculator converts to, while FFR, USD and DEM, used beside them below, are
// positions in the rate store, counted from 1.
constexpr CalcTarget Franc = CalcTarget::Franc;
constexpr CalcTarget Dollar = CalcTarget::Dollar;
constexpr CalcTarget Mark = CalcTarget::Mark;

using test::keys;

// The flags of the three targets, Image20 to Image22, by target index.
std::array<QLabel*, 3> targetFlags(CalculatorWindow& window) {
    // The order is part of the contract: tests pick a flag by a plain number (0 for the franc, 1
    // for the dollar) or through calcTargetIndex, so swapping two entries would make them look at
    // the wrong country.
    return {test::child<QLabel>(window, "Image20"), test::child<QLabel>(window, "Image21"),
            test::child<QLabel>(window, "Image22")};
}

// Runs the timer's handler by hand instead of waiting for the 100 ms interval, so a test decides
// exactly when a conversion takes place. The returned text is what ReadOut2 shows afterwards; an
// empty string means that no figure could be given.
QString tick(CalculatorWindow& window) {
    window.onTimer1Tick();
    return test::child<QLabel>(window, "ReadOut2")->text();
}

// Each call flips the direction, so a second one goes back to converting from euros. The click
// also clears the calculation, which is why tests that convert in the permuted direction click
// first and key their number afterwards.
void clickPermuter(CalculatorWindow& window) { test::click(window, "Check1"); }

// A calculator opened for `target` on a fresh comma context whose folder holds `rates` (no
// rates file when empty).
struct OpenCalculator : test::OpenWindow<CalculatorWindow> {
    // With the default rates text the franc is 6.5, a figure easy to check by hand, while the
    // dollar stays at 1.1789 and the mark at 0.0195583, as the first test expects.
    explicit OpenCalculator(CalcTarget target = Franc,
                            const std::string& rates = test::ratesFileWith({{FFR, "6.5"}}),
                            const std::string& sep = ",")
        : OpenWindow(sep, rates) {
        // The target has to be in the context before open(), because the window takes its labels,
        // its flag and the one rate it reads from it while opening.
        t.context.calcTarget = target;
        open();
    }
};

// Opens a separate calculator for each target, so that no rate read for one case is left in the
// store of the next. That matters for the check that the other two positions are still without a
// rate.
TEST(CalculatorWindow, OpensOnTheTargetWithItsLabelsEntryAndFlag) {
    // The mark's rate is stored per hundredth of the shown figure: 0.0195583 here, while ReadOut2
    // counts single marks, so that 1 euro is shown as 1,9558. The store is compared with the raw
    // value, before that factor of 100.
    struct Case {
        CalcTarget target;
        int position;
        const char* lbl2;
        const char* disabledEntry;
        const char* flag;
        double rate;
    } cases[] = {
        {Franc, FFR, "Francs", "cmdFranc", "Image20", 6.5},
        {Dollar, USD, "Dollar", "cmdDollar", "Image21", 1.1789},
        {Mark, DEM, "Marks", "cmdMark", "Image22", 0.0195583},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lbl2);
        OpenCalculator open(c.target);
        CalculatorWindow& w = *open.window;
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
        EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Euros"));
        EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QLatin1String(c.lbl2));
        // The entry of the target already chosen is the disabled one, and the other two must be
        // enabled. Comparing both sides as booleans checks the three entries in one loop, with the
        // object name printed to tell which one failed.
        for (QAction* entry :
             {test::child<QAction>(w, "cmdFranc"), test::child<QAction>(w, "cmdDollar"),
              test::child<QAction>(w, "cmdMark")})
            EXPECT_EQ(entry->isEnabled(), entry->objectName() != QLatin1String(c.disabledEntry))
                << entry->objectName().toStdString();
        for (QLabel* flag : targetFlags(w))
            EXPECT_EQ(flag->isVisible(), flag->objectName() == QLatin1String(c.flag))
                << flag->objectName().toStdString();
        EXPECT_TRUE(test::child<QLabel>(w, "Image19")->isVisible());
        // The trailing separator is part of the text: a keyed number carries it until a decimal is
        // entered, as in "10,", whereas a calculated result such as "15" or "-10" has none.
        // Expected readouts throughout these tests depend on that difference.
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
        EXPECT_EQ(test::child<QPushButton>(w, "Decimal")->text(), QStringLiteral(","));
        EXPECT_FALSE(test::child<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_TRUE(test::child<QTimer>(w, "Timer1")->isActive());
        EXPECT_EQ(test::child<QTimer>(w, "Timer1")->interval(), 100);
        // Only the target's rate is read.
        for (int position = 1; position <= 3; ++position) {
            // The rate is optional, and empty means it was never read. Comparing it directly with
            // a double is enough for the target's own position, since an empty optional is unequal
            // to every number.
            const std::optional<double> rate = open.t.context.rateStore.rate(position);
            if (position == c.position)
                EXPECT_EQ(rate, c.rate);
            else
                EXPECT_FALSE(rate) << position;
        }
        // The design text stands until the first tick.
        EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->text(), QStringLiteral("0,"));
        // The first tick turns the design text "0," into the converted "0". The two look alike but
        // have different sources, so the text tells whether a conversion has run.
        EXPECT_EQ(tick(w), QStringLiteral("0"));
    }
}

TEST(CalculatorWindow, ConvertsTheReadoutInBothDirections) {
    // Figures are rounded to four decimals and lose their trailing zeros: 100 / 6.5 gives 15,3846,
    // and a third times 6.5 gives 2,1667. A readout that is negative or holds a minus sign is not
    // converted and gives the fixed text "0,". That covers 5 - 15 = -10, the lone "-" after "5 +
    // -" and the "-0," of a fresh window.
    struct Case {
        bool permuted;
        const char* keys;
        const char* readout;
        const char* readout2;
    } cases[] = {
        {false, "1 0", "10,", "65"},       {true, "1 0 0", "100,", "15,3846"},
        {true, "1", "1,", "0,1538"},       {false, "1 / 3 =", "0,333333333333333", "2,1667"},
        {false, "5 - 1 5 =", "-10", "0,"}, {false, "5 + -", "-", "0,"},
        {true, "-", "-0,", "0,"},          {false, "2 , 5 X 2 =", "5", "32,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        OpenCalculator open(Franc);
        CalculatorWindow& w = *open.window;
        // Permuter comes before the keys because its click clears the readout; the other way
        // round, the number to convert would be lost.
        if (c.permuted) clickPermuter(w);
        ASSERT_EQ(test::child<QCheckBox>(w, "Check1")->isChecked(), c.permuted);
        keys(w, c.keys);
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QLatin1String(c.readout));
        EXPECT_EQ(tick(w), QLatin1String(c.readout2));
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

// Every change of the readout, Permuter and a new target draw ReadOut2 at once, in the window's
// paint that draws the readout, once; the tick after them finds nothing to draw.
TEST(CalculatorWindow, ReadOut2IsDrawnInThePaintOfEveryChangeAndTheTickAfterItDrawsNothing) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    QLabel* readout = test::child<QLabel>(w, "Readout");
    QLabel* readOut2 = test::child<QLabel>(w, "ReadOut2");
    // This tick gets rid of the design text "0,", so that the steps start from a converted "0" and
    // a later change of ReadOut2 comes from the step itself.
    w.onTimer1Tick();
    ASSERT_EQ(readOut2->text(), QStringLiteral("0"));
    // The inner lambda copies the name pointer and keeps only the window by reference, because it
    // runs long after this call has returned. The names passed in are string literals, which
    // outlive every step.
    auto entry = [&w](const char* name) {
        return [&w, name] { test::child<QAction>(w, name)->trigger(); };
    };
    auto key = [&w](const char* name) { return [&w, name] { keys(w, name); }; };
    // The rows form one session on one window, so each depends on those before it and cannot be
    // moved alone. In the first part, 10 + 5 is built up: 65 is 10 x 6.5, 32,5 is the second
    // operand 5 x 6.5, and 97,5 is the sum 15 x 6.5. After Permuter, 1 / 6.5 gives 0,1538; the
    // &Dollar entry then turns the direction back, so 1 gives 1,1789.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* readout2;
    } steps[] = {
        {"1", key("1"), "6,5"},
        {"0", key("0"), "65"},
        {"+ keeps the readout", key("+"), "65"},
        {"5", key("5"), "32,5"},
        {"=", key("="), "97,5"},
        {"CE", key("CE"), "0"},
        {"4", key("4"), "26"},
        {"Permuter on", [&w] { clickPermuter(w); }, "0"},
        {"1 divided", key("1"), "0,1538"},
        {"&Dollar", entry("cmdDollar"), "0"},
        {"1 in dollars", key("1"), "1,1789"},
        {"0 in dollars", key("0"), "11,789"},
        {"C", key("C"), "0"},
        {"2 in dollars", key("2"), "2,3578"},
        {"&Mark", entry("cmdMark"), "0"},
        {"1 in marks", key("1"), "1,9558"},
    };
    // The log starts after the window has been opened and ticked, and is settled once before the
    // steps, so that the window's first drawing is not counted against the first key.
    test::PaintLog log(w);
    ASSERT_TRUE(log.settle()) << "the calculator is never drawn";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both texts are kept from before the step, since the paints to expect depend on what
        // changed. A step such as "+", which leaves ReadOut2 at 65, must not draw it at all.
        const QString readoutBefore = readout->text();
        const QString before = readOut2->text();
        log.clear();
        step.act();
        // Before the event loop turns again, and before any tick.
        EXPECT_EQ(readOut2->text(), QLatin1String(step.readout2));

        // Qt delays painting until events are handled, so the log can be read only after it has
        // settled. The text itself was checked before that, which shows that the step wrote it and
        // not a timer that fired meanwhile.
        ASSERT_TRUE(log.settle());
        const std::vector<int> paints = log.paintsOf("ReadOut2");
        EXPECT_EQ(paints.size(), readOut2->text() == before ? 0U : 1U);
        // A paint number found in both lists means that one paint of the window drew both
        // displays, so the user never sees a new readout beside an old conversion. The comparison
        // makes sense only if the readout changed and ReadOut2 was drawn.
        if (readout->text() != readoutBefore && !paints.empty()) {
            const std::vector<int> readoutPaints = log.paintsOf("Readout");
            EXPECT_NE(std::find(readoutPaints.begin(), readoutPaints.end(), paints.front()),
                      readoutPaints.end())
                << "not drawn with the readout";
        }

        // The second half of each step: with a fresh log, a tick that finds the same readout, rate
        // and direction must leave both displays alone. Without this, a display repainted every
        // 100 ms would go unnoticed, as its text stays right.
        log.clear();
        w.onTimer1Tick();
        ASSERT_TRUE(log.settle());
        EXPECT_EQ(readOut2->text(), QLatin1String(step.readout2));
        EXPECT_TRUE(log.paintsOf("ReadOut2").empty()) << "drawn again by the tick";
        EXPECT_TRUE(log.paintsOf("Readout").empty());
    }
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
}

TEST(CalculatorWindow, AWindowWithAPointSeparatorShowsPointsButTheNegativeTextKeepsItsComma) {
    OpenCalculator open(Franc, test::ratesFileWith({{FFR, "6.5"}}), ".");
    CalculatorWindow& w = *open.window;
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0."));
    EXPECT_EQ(test::child<QPushButton>(w, "Decimal")->text(), QStringLiteral("."));
    clickPermuter(w);
    // 100 / 6.5 is 15.3846, written here with the window's own separator, so the conversion
    // follows the context and not a fixed comma.
    keys(w, "1 0 0");
    EXPECT_EQ(tick(w), QStringLiteral("15.3846"));
    // The calculation goes on from the 100 already shown, past the tick in between: 100 - 1000 =
    // -900. The text for a negative readout is the fixed "0,", which keeps its comma even in this
    // window, so it must not be passed through the separator.
    keys(w, "- 1 0 0 0 =");
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("-900"));
    EXPECT_EQ(tick(w), QStringLiteral("0,"));
}

TEST(CalculatorWindow, TheMarkIsShownInSingleMarks) {
    OpenCalculator open(Mark, test::defaultRatesFile());
    CalculatorWindow& w = *open.window;
    // 100 x 0.0195583 would be 1.95583; the window shows a hundred times that, 195,583. The way
    // back has to undo the same factor, so 195,583 / 1.95583 gives 100. A factor applied in one
    // direction only would break one of the two checks.
    keys(w, "1 0 0");
    EXPECT_EQ(tick(w), QStringLiteral("195,583"));
    clickPermuter(w);
    keys(w, "1 9 5 , 5 8 3");
    EXPECT_EQ(tick(w), QStringLiteral("100"));
}

TEST(CalculatorWindow, PermuterClearsTheCalculationAndNamesTheCurrenciesByDirection) {
    // The dollar's word is "Dollars" here, but "Dollar" after the opening or a currency entry.
    // Permuter writes its own wording in both directions, so after two clicks lbl2 reads "Dollars"
    // where it first read "Dollar".
    struct Case {
        CalcTarget target;
        const char* word;
    } cases[] = {{Franc, "Francs"}, {Dollar, "Dollars"}, {Mark, "Marks"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        OpenCalculator open(c.target);
        CalculatorWindow& w = *open.window;
        keys(w, "1 2");
        // Checks that there is a figure other than 0 to clear; otherwise the "0" expected after
        // the click would prove nothing.
        EXPECT_NE(tick(w), QStringLiteral("0"));
        // The 5 goes on with the number already keyed, so the readout is 125 and an addition is
        // pending when Permuter is clicked.
        keys(w, "5 +");

        clickPermuter(w);
        EXPECT_TRUE(test::child<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
        // Read without a tick: Permuter itself must write the conversion of the cleared readout.
        EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->text(), QStringLiteral("0"));
        EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QLatin1String(c.word));
        EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Euros"));
        // The accessible description names the currency of the figure, so it has to change
        // together with the label beside the display.
        EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->accessibleDescription(),
                  QStringLiteral("Euros"));
        // The pending "+" and its operand are gone: 3 = starts afresh.
        keys(w, "3 =");
        // Had the addition survived, the result would be 128. The readout "3,", still with its
        // separator, shows that "=" had nothing to calculate.
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("3,"));

        clickPermuter(w);
        EXPECT_FALSE(test::child<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Euros"));
        EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QLatin1String(c.word));
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

TEST(CalculatorWindow, CKeepsTheDirectionAndItsLabelsAndReadsTheRateAgain) {
    OpenCalculator open(Dollar);
    CalculatorWindow& w = *open.window;
    keys(w, "1 0 +");
    keys(w, "C");
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
    EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Dollar"));
    // With the pending addition kept, this would give 14 instead of 4.
    keys(w, "4 =");
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("4,"))
        << "C drops the pending operation";

    clickPermuter(w);
    keys(w, "5");
    // The file has one rate to a line, in the order of the positions, so the dollar is the second
    // line and now 2. It is rewritten while the window is open; the new value is seen only because
    // C reads the file again.
    open.t.folder.write("6.5\r\n2\r\n");
    keys(w, "C");
    EXPECT_TRUE(test::child<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Dollars"));
    EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Euros"));
    keys(w, "1 0");
    // 10 / 2 = 5, whereas the rate read at the opening would have given 10 / 1.1789 = 8,4825.
    EXPECT_EQ(tick(w), QStringLiteral("5")) << "divided by the dollar rate read again";
}

TEST(CalculatorWindow, ACurrencyEntrySwitchesTheTargetAndTurnsPermuterOff) {
    // Both directions are tried because the outcome must be the same: a currency entry always
    // leaves the window converting from euros, whether Permuter was on or already off.
    for (const bool permuted : {false, true}) {
        SCOPED_TRACE(permuted ? "Permuter on" : "Permuter off");
        OpenCalculator open(Franc);
        CalculatorWindow& w = *open.window;
        if (permuted) clickPermuter(w);
        keys(w, "1 0");
        // 65 without Permuter and 1,5385 with it. The value is kept to show later that there was a
        // figure to be replaced.
        const QString before = tick(w);
        // Leaves an addition half keyed, so that the switch has a pending operation and an operand
        // to drop.
        keys(w, "+ 2");

        test::child<QAction>(w, "cmdDollar")->trigger();
        // The choice is written to the shared context and not only to the window, which takes its
        // target from there when it loads.
        EXPECT_EQ(open.t.context.calcTarget, Dollar);
        EXPECT_FALSE(test::child<QCheckBox>(w, "Check1")->isChecked());
        EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Euros"));
        EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Dollar"));
        EXPECT_TRUE(test::child<QAction>(w, "cmdFranc")->isEnabled());
        EXPECT_FALSE(test::child<QAction>(w, "cmdDollar")->isEnabled());
        EXPECT_TRUE(test::child<QAction>(w, "cmdMark")->isEnabled());
        EXPECT_FALSE(targetFlags(w)[0]->isVisible());
        EXPECT_TRUE(targetFlags(w)[1]->isVisible());
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
        EXPECT_EQ(open.t.context.rateStore.rate(2), 1.1789);
        // The cleared readout is converted at once with the new target's rate.
        EXPECT_NE(before, QStringLiteral("0"));
        EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->text(), QStringLiteral("0"));
        // Nothing of the earlier "10 + 2" may be left: "=" gives back the number just keyed, with
        // its separator, as no operation is pending. The tick then gives 10 x 1.1789 = 11,789.
        keys(w, "1 0 =");
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("10,"));
        EXPECT_EQ(tick(w), QStringLiteral("11,789"));
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

TEST(CalculatorWindow, StaysWhereTheUserMovedItUntilQuitter) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    const QSize screen = open.t.screen.screenSize;
    // Centred at its opening, on the outer size known then: the window system adds its frame
    // only once the window is shown.
    const QSize outer = w.size();
    // Half of the space left over on each axis, in whole pixels. The size is read from the window
    // itself, so the check holds for whatever height the menu bar has.
    EXPECT_EQ(w.frameGeometry().topLeft(),
              QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));

    const QPoint moved(17, 33);
    // C, Permuter and a currency entry all load the window's state again, and loading is also what
    // centres it. The position must be set only at the first load of an opening, or the window
    // would jump back at each of these commands.
    w.move(moved);
    keys(w, "C");
    EXPECT_EQ(w.pos(), moved) << "C";
    clickPermuter(w);
    EXPECT_EQ(w.pos(), moved) << "Permuter";
    test::child<QAction>(w, "cmdMark")->trigger();
    EXPECT_EQ(w.pos(), moved) << "a currency entry";

    // Quitter hides the window and keeps the object, so it has to stop the timer itself; a hidden
    // calculator would otherwise go on converting and could open a report with nothing on screen.
    // The main window is asked for exactly once.
    test::child<QAction>(w, "cmdQuitter")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(test::child<QTimer>(w, "Timer1")->isActive());
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    // Quitter ends the opening: a load sequence after it centres the window again (on the
    // hidden window's outer size, which the window system no longer reports exactly).
    w.onLoad();
    // Only a change of place is checked, since the exact centre depends on an outer size that is
    // not reliable for a hidden window.
    EXPECT_NE(w.pos(), moved) << "the load sequence after Quitter";
}

TEST(CalculatorWindow, AMissingRatesFileIsReportedByTargetAndTheCalculatorStaysUsable) {
    // The reports follow from the target's position: one 53, then one 52 for each line up to its
    // own. The franc, at position 1, gives two reports, the dollar three and the mark four.
    struct Case {
        CalcTarget target;
        int position;
        std::vector<int> reports;
        const char* lbl2;
    } cases[] = {
        {Franc, FFR, {53, 52}, "Francs"},
        {Dollar, USD, {53, 52, 52}, "Dollar"},
        {Mark, DEM, {53, 52, 52, 52}, "Marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lbl2);
        // The context's folder is left without a rates file, which OpenCalculator would have
        // written; that is why the window is built by hand here.
        test::TestContext t;
        // A rate read earlier in the run stays in the store.
        t.context.rateStore.set(c.position, 2.0);
        // Set before the window exists, for the same reason as in OpenCalculator: opening depends
        // on it.
        t.context.calcTarget = c.target;
        test::RecordingNavigator navigator;
        CalculatorWindow w(t.context, navigator);
        w.show();
        EXPECT_EQ(t.dialogs.errorNumbers(), c.reports);
        EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Euros"));
        EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QLatin1String(c.lbl2));
        // The labels and the flag must be set even though reading the rate failed, or the window
        // would show a target other than the one it converts to.
        EXPECT_FALSE(targetFlags(w)[calcTargetIndex(c.target)]->isHidden());
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
        keys(w, "2 1");
        // 21 x 2 = 42 with the rate kept from earlier; the mark's factor of 100 makes it 4200. The
        // failed read must therefore leave the stored rate as it was.
        EXPECT_EQ(tick(w), c.target == Mark ? QStringLiteral("4200") : QStringLiteral("42"));
        EXPECT_EQ(t.dialogs.errorNumbers(), c.reports) << "the tick converts without a report";
    }
}

TEST(CalculatorWindow, AFailingTickIsReportedOncePerFailingStateAndShowsNoFigure) {
    test::TestContext t;
    t.context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(t.context, navigator);
    w.show();
    // Turns the conversion into a division, which fails without a rate. The click also reads the
    // file again, hence the second pair of 53 and 52 in the next check.
    clickPermuter(w);
    ASSERT_EQ(t.dialogs.errorNumbers(), (std::vector<int>{53, 52, 53, 52}));
    // Permuter's own drawing already fails and leaves the display empty, yet no 11 is in the list:
    // that drawing stays silent and leaves the report to the next tick.
    ASSERT_EQ(test::child<QLabel>(w, "ReadOut2")->text(), QString());

    // No rate was ever read: dividing by it fails, reported once, not every 100 ms.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tick(w), QString());
    // A new readout does not make a new failure. The state ends only when a tick succeeds, so this
    // key adds no report although the number changed.
    keys(w, "1 0");
    EXPECT_EQ(tick(w), QString());
    EXPECT_EQ(t.dialogs.errorNumbers(), (std::vector<int>{53, 52, 53, 52, 11}));
    EXPECT_EQ(t.dialogs.boxes.back().title, "Erreur");

    // A negative readout is not converted, so the failing state ends; it fails again after.
    keys(w, "- 2 0 =");
    EXPECT_EQ(tick(w), QStringLiteral("0,"));
    // From -10, adding 30 gives 20, which is again divided by the missing rate. Since the tick
    // before it went well, this counts as a new failing state and brings the second 11.
    keys(w, "+ 3 0 =");
    EXPECT_EQ(tick(w), QString());
    EXPECT_EQ(t.dialogs.errorNumbers(), (std::vector<int>{53, 52, 53, 52, 11, 11}));
}

TEST(CalculatorWindow, AResultBeyondTheRangeIsReportedOnceAndShowsNoFigure) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    // 1 with fourteen zeros, times 6.5, is 650000000000000, still in range. One more zero gives
    // ten times as much, beyond the largest figure of the display, 922337203685477,5807.
    keys(w, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(tick(w), QStringLiteral("650000000000000"));
    keys(w, "0");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tick(w), QString());
    // The number keeps growing while the state is already failing, so the single 6 reported so far
    // must remain the only one.
    keys(w, "0 0");
    EXPECT_EQ(tick(w), QString());
    EXPECT_EQ(open.t.dialogs.errorNumbers(), std::vector<int>{6});
    // C brings the readout back to a number that converts: the display recovers by itself, with no
    // trace of the earlier failure.
    keys(w, "C 1");
    EXPECT_EQ(tick(w), QStringLiteral("6,5"));
}

// Nines keyed one after the other, a tick after each: the conversion of fourteen nines is the
// last figure; from fifteen on there is none, under the report's box and after it.
TEST(CalculatorWindow, NinesBeyondTheRangeLeaveReadOut2EmptyAfterTheirOneReport) {
    // The context is put together by hand because the boxes must run code while they are open. The
    // dialogs, screen, printer and folder are declared before the context and the window, so they
    // are destroyed after them.
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    test::TempFolder folder;
    folder.write(test::ratesFileWith({{FFR, "6.5"}}));
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(context, navigator);
    w.show();
    std::vector<QString> shownUnderTheBox;
    // Set after show(), so it sees only the boxes opened by the keys and ticks below. It runs a
    // tick inside the box, as the window's timer would do while a message waits for its answer.
    dialogs.whileOpen = [&w, &shownUnderTheBox] { shownUnderTheBox.push_back(tick(w)); };

    std::vector<QString> shown;
    for (int nines = 1; nines <= 16; ++nines) {
        keys(w, "9");
        shown.push_back(tick(w));
    }
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("9999999999999999,"));
    // Index 13 is the fourteenth nine: 99999999999999 x 6.5 = 649999999999993,5, exact to the last
    // digit. The fifteenth nine makes the product about ten times as large, past the range.
    EXPECT_EQ(shown[13], QStringLiteral("649999999999993,5"));
    EXPECT_EQ(shown[14], QString());
    EXPECT_EQ(shown[15], QString());
    EXPECT_EQ(dialogs.recorded.errorNumbers(), std::vector<int>{6});
    // One entry, as there was one box, and it is empty: the old figure has to be gone before the
    // report opens, or it would stand next to a number it does not belong to.
    EXPECT_EQ(shownUnderTheBox, std::vector<QString>{QString()});
    EXPECT_EQ(tick(w), QString());
    EXPECT_EQ(dialogs.recorded.errorNumbers(), std::vector<int>{6});
}

TEST(CalculatorWindow, NoReportOpensOverAnotherBoxOfTheWindow) {
    // Each box runs two ticks while it is up.
    test::NestingDialogs dialogs;
    // Two ticks per box also show that the second tick inside a box stays as quiet as the first. A
    // tick that opened a box would run the callback again from there, so the depth is limited and
    // the test ends even when nesting occurs.
    dialogs.runsPerBox = 2;
    dialogs.maxDepth = 3;
    test::FakeScreen screen;
    test::FakePrinter printer;
    test::TempFolder folder;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(context, navigator);
    w.show();
    // Installed once the window is open, so the two reports of the opening run no ticks.
    dialogs.whileOpen = [&w] { w.onTimer1Tick(); };
    ASSERT_EQ(dialogs.recorded.errorNumbers(), (std::vector<int>{53, 52}));

    // The load reports of Permuter's click, and the division message, each run ticks that fail.
    clickPermuter(w);
    // 8 / 0 fails with a message of its own. The ticks under that box find a conversion that fails
    // as well, but must hold back their report until the user has answered.
    keys(w, "8 / 0 =");
    // Two reports from the opening, two from Permuter's click and the division message make five.
    // The boxes are counted here because the division message has no error number and would not
    // show in that list.
    EXPECT_EQ(dialogs.recorded.boxes.size(), 5U);
    EXPECT_EQ(dialogs.recorded.boxes.back().text, "Division par zero?");
    // Once no box is open, the failure is reported, and the ticks inside its own box add none.
    w.onTimer1Tick();
    w.onTimer1Tick();
    EXPECT_EQ(dialogs.recorded.errorNumbers(), (std::vector<int>{53, 52, 53, 52, 11}));
}

TEST(CalculatorWindow, WhileTheDivisionBoxIsUpTheReadoutStillHoldsTheOperandKeyed) {
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    test::TempFolder folder;
    folder.write(test::ratesFileWith({{FFR, "6.5"}}));
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(context, navigator);
    w.show();
    std::vector<std::string> shownUnderTheBox;
    // The text is taken after the tick, while the key's handler is still waiting in the box, so it
    // is what a user would read behind the message.
    dialogs.whileOpen = [&] {
        w.onTimer1Tick();
        shownUnderTheBox.push_back(test::child<QLabel>(w, "ReadOut2")->text().toStdString());
    };

    keys(w, "8 / 0 =");
    ASSERT_EQ(dialogs.recorded.boxes.size(), 1U);
    EXPECT_EQ(dialogs.recorded.boxes.back().text, "Division par zero?");
    // The key's handling waits for the box: its ticks convert the 0 keyed, not the 8 written
    // back once the box has closed.
    EXPECT_EQ(shownUnderTheBox, std::vector<std::string>{"0"});
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("8,"));
    // 8 x 6.5 = 52: after the box the readout is the first operand again, and the conversion
    // follows it.
    EXPECT_EQ(tick(w), QStringLiteral("52"));
}

TEST(CalculatorWindow, ReduireMinimisesAndTheTicksGoOn) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    keys(w, "2");
    // Minimising is not quitting: the timer runs on, 2 x 6.5 = 13 is still converted, and the main
    // window is not called up.
    test::child<QAction>(w, "cmdReduire")->trigger();
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(test::child<QTimer>(w, "Timer1")->isActive());
    EXPECT_EQ(tick(w), QStringLiteral("13"));
    EXPECT_TRUE(open.navigator.calls.empty());
}

TEST(CalculatorWindow, LayoutFollowsTheTwips) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    // Positions and sizes are in twips, relative to the client area. A key's frame reaches 60
    // twips beyond it on every side: Number(7) at 120, 435 wide, has Image1 at 60, 555 wide. Small
    // irregularities are expected values too, such as Operator(2) at 2115 under a column at 2100,
    // and Image20 at 2505 beside 2520 for the other flags.
    struct Case {
        const char* control;
        int left, top, width, height;
    } cases[] = {
        {"Number(7)", 120, 120, 435, 435},      {"Number(9)", 1440, 120, 435, 435},
        {"Cancel", 2100, 120, 435, 435},        {"CancelEntry", 2700, 120, 435, 435},
        {"Number(5)", 780, 780, 435, 435},      {"Operator(1)", 2100, 780, 435, 435},
        {"Operator(3)", 2700, 780, 435, 435},   {"Number(1)", 120, 1440, 435, 435},
        {"Operator(2)", 2115, 1440, 435, 435},  {"Operator(0)", 2700, 1440, 435, 435},
        {"Number(0)", 120, 2100, 1095, 435},    {"Decimal", 1440, 2100, 435, 435},
        {"Operator(4)", 2100, 2100, 1035, 435}, {"Image1", 60, 60, 555, 555},
        {"Image14", 2040, 1380, 555, 555},      {"Image16", 60, 2040, 1215, 555},
        {"Image18", 2040, 2040, 1155, 555},     {"Readout", 120, 2820, 3015, 375},
        {"lbl1", 2280, 3180, 855, 255},         {"ReadOut2", 120, 3540, 3015, 375},
        {"lbl2", 2220, 3960, 915, 255},         {"Image19", 240, 4260, 480, 480},
        {"lblResultat", 960, 4380, 855, 255},   {"Check1", 1980, 4320, 255, 375},
        {"Image20", 2505, 4260, 480, 480},      {"Image21", 2520, 4260, 480, 480},
        {"Image22", 2520, 4260, 480, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Looked up below the client area and not the window, since geometry() is relative to the
        // parent and the table counts from the client's corner.
        QWidget* control = test::child(*test::child<QWidget>(w, "client"), c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), twipsRect(c.left, c.top, c.width, c.height));
    }
    // The corner lines: a vertical one on the left, a horizontal one below.
    for (const char* name : {"Line1", "Line3"})
        EXPECT_EQ(test::child(*test::child<QWidget>(w, "client"), name)->width(), 1) << name;
    EXPECT_EQ(test::child(w, "Line1")->geometry().topLeft(), QPoint(px(2220), px(3180)));
    EXPECT_EQ(test::child(w, "Line2")->geometry().topLeft(), QPoint(px(2220), px(3480)));
    // A horizontal line covers both of its end pixels, hence the 1 added to the distance between
    // them. Each end is converted on its own before subtracting, as converting the difference
    // could round to another pixel.
    EXPECT_EQ(test::child(w, "Line2")->width(), px(3180) - px(2220) + 1);
    EXPECT_EQ(test::child(w, "Line4")->geometry().topLeft(), QPoint(px(2220), px(4200)));

    // Below the menu bar, the client area has its size, and the window no more.
    EXPECT_EQ(test::child<QWidget>(w, "client")->size(), twipsSize(3270, 4845));
    // QRect's bottom() is the last row inside the rectangle, so the client area starts one pixel
    // further down, with neither a gap nor an overlap.
    EXPECT_EQ(test::child<QWidget>(w, "client")->y(),
              test::child<QMenuBar>(w, "menuBar")->geometry().bottom() + 1);
    EXPECT_EQ(w.size(), QSize(test::child<QWidget>(w, "client")->width(),
                              test::child<QWidget>(w, "client")->y() +
                                  test::child<QWidget>(w, "client")->height()));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST(CalculatorWindow, KeyFramesLieBehindTheirKeysInTheirColours) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    // The order of the children is also their stacking order as long as nothing is raised or
    // lowered: a later child is drawn over an earlier one. The list is held by reference and must
    // not be changed while the cases run.
    const QObjectList& stack = test::child<QWidget>(w, "client")->children();
    struct Case {
        const char* key;
        const char* frame;
        const char* colour;
    } cases[] = {
        {"Number(7)", "Image1", "#000000"},    {"Cancel", "Image4", "#ff0000"},
        {"CancelEntry", "Image5", "#ff0000"},  {"Operator(1)", "Image9", "#ff0000"},
        {"Operator(2)", "Image14", "#ff0000"}, {"Operator(0)", "Image15", "#ff0000"},
        {"Number(0)", "Image16", "#000000"},   {"Decimal", "Image17", "#000000"},
        {"Operator(4)", "Image18", "#ffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget* key = test::child(*test::child<QWidget>(w, "client"), c.key);
        auto* frame = test::child<QLabel>(*test::child<QWidget>(w, "client"), c.frame);
        ASSERT_TRUE(key && frame);
        EXPECT_TRUE(frame->geometry().contains(key->geometry()));
        EXPECT_LT(stack.indexOf(frame), stack.indexOf(key)) << "the frame lies behind";
        EXPECT_TRUE(frame->styleSheet().contains(QLatin1String(c.colour)));
        // The frame's rim shows around the key.
        const QImage image = test::child<QWidget>(w, "client")->grab(frame->geometry()).toImage();
        // The sample is in the leftmost column at half height, where the key, lying 60 twips
        // further in, does not reach. It shows that the colour is really painted, which the style
        // sheet's text alone does not prove.
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(QLatin1String(c.colour)));
    }
}

// Tab, and a screen reader going through the client's children, meet the keys row by row.
TEST(CalculatorWindow, KeysFollowEachOtherRowByRow) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    // The numbers of the operators do not follow the screen: "+" is 1 and "-" is 3 in the second
    // row, "X" is 2 and "/" is 0 in the third. Creating them in numeric order would therefore
    // break this sequence.
    const QStringList rows{"Number(7)", "Number(8)", "Number(9)",  "Cancel",      "CancelEntry",
                           "Number(4)", "Number(5)", "Number(6)",  "Operator(1)", "Operator(3)",
                           "Number(1)", "Number(2)", "Number(3)",  "Operator(2)", "Operator(0)",
                           "Number(0)", "Decimal",   "Operator(4)"};
    QStringList chain;
    QWidget* widget = test::child<QPushButton>(w, "Number(7)");
    for (int k = 0; k < rows.size(); ++k) {
        chain << widget->objectName();
        // Goes on to the next push button and passes over labels, the check box and the other
        // widgets in the chain. The chain is a ring, so the walk cannot run off its end.
        do {
            widget = widget->nextInFocusChain();
        } while (!qobject_cast<QPushButton*>(widget) &&
                 widget != test::child<QPushButton>(w, "Number(7)"));
    }
    EXPECT_EQ(chain, rows);
    QStringList children;
    // The children are collected in full, so a key too many or created out of turn shows up here.
    // Both orders come from the order of creation unless set otherwise, which is why they are
    // checked against the same list.
    for (QObject* child : test::child<QWidget>(w, "client")->children())
        if (qobject_cast<QPushButton*>(child)) children << child->objectName();
    EXPECT_EQ(children, rows);
}

TEST(CalculatorWindow, FixedWindowWithTheStylesAndMenuOfItsDesign) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmCalc"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calculette"));
    const Qt::WindowFlags flags = w.windowFlags();
    // A title bar without any buttons: the window can be left or minimised only through its menu,
    // so Quitter and Reduire must stay there.
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w.windowIcon().isNull());

    for (QLabel* display :
         {test::child<QLabel>(w, "Readout"), test::child<QLabel>(w, "ReadOut2")}) {
        EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        EXPECT_EQ(display->palette().color(QPalette::Window), QColor(0, 0, 0));
        // A label paints the palette's background only when it fills it itself; without this flag
        // the black set above would have no effect.
        EXPECT_TRUE(display->autoFillBackground());
        EXPECT_EQ(display->font().pixelSize(), pixelSize(12.0));
        EXPECT_TRUE(display->font().bold());
        // The mask removes the vertical part of the alignment, which would otherwise make the
        // comparison fail although the text is at the right.
        EXPECT_EQ(display->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_NE(display->frameShape(), QFrame::NoFrame);
    }
    for (QLabel* name : {test::child<QLabel>(w, "lbl1"), test::child<QLabel>(w, "lbl2")}) {
        EXPECT_EQ(name->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(name->font().pixelSize(), pixelSize(9.75));
        EXPECT_TRUE(name->font().bold());
    }
    EXPECT_FALSE(test::child<QLabel>(w, "lblResultat")->font().bold());
    // The check box has no text of its own, as lblResultat stands beside it. Its name therefore
    // has to be given separately for screen readers, which the next check makes sure of.
    EXPECT_TRUE(test::child<QCheckBox>(w, "Check1")->text().isEmpty());
    EXPECT_EQ(test::accessibleName(test::child<QCheckBox>(w, "Check1")),
              QStringLiteral("Permuter"));
    EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->accessibleDescription(),
              QStringLiteral("Francs"));
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->accessibleDescription(), QStringLiteral("Euros"));
    EXPECT_EQ(test::accessibleName(test::child<QLabel>(w, "Image19")), QStringLiteral("CEE"));
    EXPECT_EQ(test::accessibleName(targetFlags(w)[0]), QStringLiteral("France"));

    // The index in the array is the index in the key's name, so Operator(0) is the division and
    // Operator(4) the equals key. The key sequences in the other tests rely on these meanings.
    const char* captions[] = {"/", "+", "X", "-", "="};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        const std::string name = "Operator(" + std::to_string(i) + ")";
        EXPECT_EQ(test::child<QPushButton>(w, name)->text(), QLatin1String(captions[i])) << name;
    }
    for (QPushButton* key : test::child<QWidget>(w, "client")->findChildren<QPushButton*>()) {
        SCOPED_TRACE(key->objectName().toStdString());
        EXPECT_EQ(key->font().pixelSize(), pixelSize(9.75));
        EXPECT_TRUE(key->font().bold());
    }
    EXPECT_EQ(test::child<QTimer>(w, "Timer1")->objectName(), QStringLiteral("Timer1"));

    EXPECT_EQ(test::child<QMenuBar>(w, "menuBar")->actions(),
              QList<QAction*>{test::child<QMenu>(w, "cmdProgramme")->menuAction()});
    EXPECT_EQ(test::child<QMenu>(w, "cmdProgramme")->title(), QStringLiteral("&Programme"));
    struct Entry {
        const char* name;
        const char* caption;  // none for a separator
    } entries[] = {{"cmdFranc", "&Franc"},    {"cmdDollar", "&Dollar"},   {"cmdMark", "&Mark"},
                   {"cmdBarre1", nullptr},    {"cmdReduire", "&Reduire"}, {"cmdBarre2", nullptr},
                   {"cmdQuitter", "&Quitter"}};
    const QList<QAction*> actions = test::child<QMenu>(w, "cmdProgramme")->actions();
    // An assertion and not an expectation, because the loop below indexes the seven entries by
    // position and would read past the table with an eighth action.
    ASSERT_EQ(actions.size(), 7);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Entry& e = entries[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(actions[i]->objectName(), QLatin1String(e.name));
        EXPECT_EQ(actions[i]->isSeparator(), e.caption == nullptr);
        // A separator has no caption, so its text must be empty; the null in the table stands for
        // both facts.
        EXPECT_EQ(actions[i]->text(), e.caption ? QLatin1String(e.caption) : QString());
    }
}

TEST(CalculatorWindow, EveryCaptionFitsItsControl) {
    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    // Each control is tried with long texts it has to hold, not only with the one shown at the
    // opening: fifteen decimals in the readout, the largest figure in ReadOut2, and the currency
    // names that Permuter moves between the two labels.
    struct Text {
        QWidget* control;
        const char* text;
    } texts[] = {
        {test::child<QLabel>(w, "Readout"), "0,333333333333333"},
        {test::child<QLabel>(w, "ReadOut2"), "922337203685477,5807"},
        {test::child<QLabel>(w, "lbl1"), "Dollars"},
        {test::child<QLabel>(w, "lbl1"), "Francs"},
        {test::child<QLabel>(w, "lbl2"), "Dollars"},
        {test::child<QLabel>(w, "lbl2"), "Euros"},
        {test::child<QLabel>(w, "lbl2"), "Marks"},
        {test::child<QLabel>(w, "lblResultat"), "Permuter"},
        {test::child<QPushButton>(w, "CancelEntry"), "CE"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(test::captionProblem(*t.control, QString::fromUtf8(t.text)), QString())
            << t.text << " on " << t.control->objectName().toStdString();
}

// Return and the keypad's Enter are "=" wherever the focus is: after keys clicked with the mouse,
// which leave the focus on the last one, Enter gives the result and keys no digit again. The
// letter of a menu entry triggers it at once.
TEST(CalculatorWindow, EnterGivesTheResultWhereverTheFocusIsAndMenuLettersActAtOnce) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;  // after the clicks: null for the last key clicked
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, nullptr},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, nullptr},
        {"Return on Permuter", Qt::Key_Return, Qt::NoModifier, "Check1"},
        {"Return on +", Qt::Key_Return, Qt::NoModifier, "Operator(1)"},
        {"keypad Enter on CE", Qt::Key_Enter, Qt::KeypadModifier, "CancelEntry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCalculator open(Franc);
        CalculatorWindow& w = *open.window;
        // Keys and focus need an active window, so this comes before the clicks and before any
        // setFocus().
        test::activate(w);
        keys(w, "1 2 + 3");
        if (c.focus) test::child(w, c.focus)->setFocus();
        test::type(w, c.key, c.modifiers);
        // 12 + 3 = 15. If Enter pressed the focused key instead, a second 3 would make the operand
        // 33; on "+" or CE it would run that command, and on Permuter it could toggle the box,
        // which the next check rules out.
        EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("15"));
        EXPECT_FALSE(test::child<QCheckBox>(w, "Check1")->isChecked());
    }

    OpenCalculator open(Franc);
    CalculatorWindow& w = *open.window;
    test::activate(w);
    // Alt+P opens the menu; its letter D chooses the dollar before any timer runs.
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Stops the test if no menu, or another popup, came up; the next line sends a key to this
    // pointer.
    ASSERT_EQ(menu, test::child<QMenu>(w, "cmdProgramme"));
    QTest::keyPress(menu, Qt::Key_D);
    // Checked right after the press, with no event loop turn between, so a menu that put its
    // action off to a timer would fail here.
    EXPECT_EQ(open.t.context.calcTarget, Dollar);
    EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Dollar"));
}

// Each typed key clicks its on-screen key, and that one only, whatever control has the focus,
// with either separator: the keypad's keys, Delete for CE, the operators from the main row (an
// English keyboard gives "+" and "*" with Shift) and from the numeric keypad, "=" and Enter.
TEST(CalculatorWindow, TypedKeysClickTheirKeysWhateverHasTheFocus) {
    std::vector<test::TypedKey> table = test::keypadKeys();
    // The keys the calculator adds to those of the shared keypad. An empty name means that the key
    // must click nothing: the letter C does not clear, Backspace removes no digit, and Ctrl with
    // "+" is no addition. X works with and without Shift, as it stands on the key itself.
    const test::TypedKey own[] = {
        {Qt::Key_Delete, Qt::NoModifier, "CancelEntry"},
        {Qt::Key_Slash, Qt::NoModifier, "Operator(0)"},
        {Qt::Key_Slash, Qt::KeypadModifier, "Operator(0)"},
        {Qt::Key_Plus, Qt::ShiftModifier, "Operator(1)"},
        {Qt::Key_Plus, Qt::KeypadModifier, "Operator(1)"},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "Operator(2)"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "Operator(2)"},
        {Qt::Key_Asterisk, Qt::NoModifier, "Operator(2)"},
        {Qt::Key_X, Qt::NoModifier, "Operator(2)"},
        {Qt::Key_X, Qt::ShiftModifier, "Operator(2)"},
        {Qt::Key_Minus, Qt::NoModifier, "Operator(3)"},
        {Qt::Key_Minus, Qt::KeypadModifier, "Operator(3)"},
        {Qt::Key_Equal, Qt::NoModifier, "Operator(4)"},
        {Qt::Key_Return, Qt::NoModifier, "Operator(4)"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Operator(4)"},
        {Qt::Key_C, Qt::NoModifier, ""},
        {Qt::Key_Backspace, Qt::NoModifier, ""},
        {Qt::Key_Plus, Qt::ControlModifier, ""},
    };
    table.insert(table.end(), std::begin(own), std::end(own));
    for (const std::string sep : {",", "."}) {
        SCOPED_TRACE(sep);
        OpenCalculator open(Franc, test::ratesFileWith({{FFR, "6.5"}}), sep);
        CalculatorWindow& w = *open.window;
        test::activate(w);
        // The four places for the focus cover a digit, an operator, the check box and CE, whose
        // own handling of keys could otherwise get in the way. The whole table is tried from them.
        test::expectTypedKeysClick(w, table, {"Number(3)", "Operator(1)", "Check1", "CancelEntry"});
        EXPECT_TRUE(open.navigator.calls.empty());
    }
}

// A typed calculation is the clicked one, with the locale's separator from "," and "." alike.
TEST(CalculatorWindow, TypedCalculationsGiveTheTextsOfTheirClicksInBothSeparators) {
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // The readouts are written with a comma and changed to the window's separator when compared.
    // Delete drops only the operand 9, so 12 + 3 = 15 remains; Escape drops the whole calculation,
    // so "2 =" leaves the keyed "2,". After "-" and then "x", the last operator wins: 5 x 4 = 20.
    const struct Case {
        const char* name;
        Keys keys;
        const char* readout;
    } cases[] = {
        {"2.5 * 2 =",
         {{Qt::Key_2, {}},
          {Qt::Key_Period, {}},
          {Qt::Key_5, {}},
          {Qt::Key_Asterisk, Qt::ShiftModifier},
          {Qt::Key_2, {}},
          {Qt::Key_Equal, {}}},
         "5"},
        {"keypad 7,5 / 3 Enter",
         {{Qt::Key_7, Qt::KeypadModifier},
          {Qt::Key_Comma, Qt::KeypadModifier},
          {Qt::Key_5, Qt::KeypadModifier},
          {Qt::Key_Slash, Qt::KeypadModifier},
          {Qt::Key_3, Qt::KeypadModifier},
          {Qt::Key_Enter, Qt::KeypadModifier}},
         "2,5"},
        {"1 2 + 9 Delete 3 Return",
         {{Qt::Key_1, {}},
          {Qt::Key_2, {}},
          {Qt::Key_Plus, Qt::ShiftModifier},
          {Qt::Key_9, {}},
          {Qt::Key_Delete, {}},
          {Qt::Key_3, {}},
          {Qt::Key_Return, {}}},
         "15"},
        {"5 - x 4 =: the last operator counts",
         {{Qt::Key_5, {}},
          {Qt::Key_Minus, {}},
          {Qt::Key_X, {}},
          {Qt::Key_4, {}},
          {Qt::Key_Equal, {}}},
         "20"},
        {"8 + Escape 2 =",
         {{Qt::Key_8, {}},
          {Qt::Key_Plus, {}},
          {Qt::Key_Escape, {}},
          {Qt::Key_2, {}},
          {Qt::Key_Equal, {}}},
         "2,"},
    };
    for (const std::string sep : {",", "."}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(sep + " " + c.name);
            OpenCalculator open(Franc, test::ratesFileWith({{FFR, "6.5"}}), sep);
            CalculatorWindow& w = *open.window;
            test::activate(w);
            // The keys are typed as given, a period even in a window with a comma, so the expected
            // text depends on the window's separator and not on the key pressed.
            for (const auto& [key, modifiers] : c.keys) test::type(w, key, modifiers);
            EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(),
                      QString::fromStdString(test::withSeparator(c.readout, sep)));
            EXPECT_TRUE(open.t.dialogs.boxes.empty());
        }
    }
}

// A key typed while a message box is open is the box's: here the report of a failing tick, which
// no command of the window holds, so a key that reached the calculator would run.
TEST(CalculatorWindow, AKeyTypedWhileABoxIsOpenIsTheBoxs) {
    test::TempFolder folder;
    // The rate is present but zero, so opening the window reports nothing, and dividing by it
    // after Permuter's click makes the tick fail.
    folder.write(test::ratesFileWith({{FFR, "0"}}));
    // Real message boxes, unlike in the other tests: each one blocks its caller in an event loop
    // of its own until it is answered, and takes input from the windows behind it.
    QtDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(context, navigator);
    w.show();
    test::activate(w);
    clickPermuter(w);
    // With the timer stopped, the tick called by hand further down is the one that opens the box,
    // at a known moment.
    test::child<QTimer>(w, "Timer1")->stop();
    bool answered = false;
    // A std::function, so that the lambda can name itself and try again. It refers to local
    // variables, so the test must not return while a try is still pending.
    std::function<void()> answer = [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The box may not be up yet when this first runs, so it looks again 10 ms later instead of
        // sending keys to nothing.
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, answer);
            return;
        }
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_Plus, Qt::Key_Return, Qt::Key_Delete}) {
            // Into the calculator, which the box keeps from taking it, and into the box, as the
            // window system sends it: Return answers the box.
            test::type(w, key);
            // Return closes the box in the middle of the list, so the check has to be made for
            // each key; Delete, which comes after it, goes to the calculator alone.
            if (box->isVisible()) test::type(*box, key);
        }
        answered = !box->isVisible();
    };
    // Planned before the tick, because that call does not return until the box is closed; the
    // box's own event loop is what runs this timer.
    QTimer::singleShot(0, answer);
    // Its guard: a box still open a second later is closed, and the test fails.
    QTimer::singleShot(1000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    w.onTimer1Tick();
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Still untouched: a 5 or a "+" that got through would have left its mark on the readout, and
    // Return is the box's answer, not "=".
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("0,"));
    EXPECT_EQ(test::child<QCheckBox>(w, "Check1")->isChecked(), true);
    test::type(w, Qt::Key_5);
    EXPECT_EQ(test::child<QLabel>(w, "Readout")->text(), QStringLiteral("5,"))
        << "once the box is gone, the keys are back";
}

// Permuter's value shows at once, so its steps follow every change of it, also inside another
// command of the window: here during the division message of "=", when a command's click would
// be dropped.
TEST(CalculatorWindow, PermuterFollowsItsBoxAlsoWhileAKeysMessageIsOpen) {
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    test::TempFolder folder;
    folder.write(test::ratesFileWith({{FFR, "6.5"}}));
    AppContext context(dialogs, screen, printer, ",", folder.path());
    context.calcTarget = Franc;
    test::RecordingNavigator navigator;
    CalculatorWindow w(context, navigator);
    w.show();
    // Two clicks in the middle of the handling of "=": Permuter, whose box changes as soon as it
    // is clicked, and CE, an ordinary command that has to be turned away while another one is
    // running.
    dialogs.whileOpen = [&w] {
        test::child<QCheckBox>(w, "Check1")->click();
        test::child<QPushButton>(w, "CancelEntry")->click();
    };
    // The callback runs inside the last of these keys, between the opening of the division message
    // and the end of "=".
    keys(w, "8 / 0 =");
    ASSERT_EQ(dialogs.recorded.boxes.size(), 1U);
    EXPECT_TRUE(test::child<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(test::child<QLabel>(w, "lbl1")->text(), QStringLiteral("Francs"));
    EXPECT_EQ(test::child<QLabel>(w, "lbl2")->text(), QStringLiteral("Euros"));
    // The 8 written back at the end of a failed division would show 8 / 6.5 = 1,2308 in this
    // direction. The 0 shows that what Permuter cleared under the box stays cleared once "=" has
    // finished.
    EXPECT_EQ(test::child<QLabel>(w, "ReadOut2")->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace quorvel
