// What the windows hand one another through the program-wide records: the main window's popup
// the calculator's target, a saved rate the panels opened after the save, a panel's and the
// editor's rows the print sheet. Each test is named after the window whose side it checks.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QStringList>
#include <array>
#include <string>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintSheet.h"
#include "shell/AppNavigator.h"
#include "shell/MainWindow.h"
#include "support/FakeServices.h"
#include "support/OpenWindow.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "ui/Text.h"

namespace quorvel {
namespace {

TEST(CalculatorWindow, TheMainWindowsPopupSetsTheTargetBeforeTheCalculatorLoads) {
    test::TestContext t;
    t.screen.screenSize = QSize(1000, 700);
    t.folder.write(test::ratesFileWith({{FFR, "6.5"}}));
    AppNavigator navigator(t.context);
    auto find = [&navigator](const char* name) -> QWidget* {
        test::processDeferredDeletes();
        for (QWidget* window : navigator.windows())
            if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
        return nullptr;
    };

    navigator.showMain();
    auto* main = qobject_cast<MainWindow*>(find("frmSommaire"));
    ASSERT_NE(main, nullptr);
    main->onCalculetteItem(CalcTarget::Dollar);
    auto* calc = qobject_cast<CalculatorWindow*>(find("frmCalc"));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(find("frmSommaire"), nullptr);
    EXPECT_EQ(test::child<QLabel>(*calc, "lbl2")->text(), QStringLiteral("Dollar"));
    EXPECT_EQ(t.context.rateStore.rate(2), 1.1789);
    test::keys(*calc, "1 0");
    calc->onTimer1Tick();
    EXPECT_EQ(test::child<QLabel>(*calc, "ReadOut2")->text(), QStringLiteral("11,789"));

    // Moved, quit, and opened again for the mark: centred again, on the new target.
    calc->move(5, 5);
    test::child<QAction>(*calc, "cmdQuitter")->trigger();
    main = qobject_cast<MainWindow*>(find("frmSommaire"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(find("frmCalc"), nullptr);
    main->onCalculetteItem(CalcTarget::Mark);
    calc = qobject_cast<CalculatorWindow*>(find("frmCalc"));
    ASSERT_NE(calc, nullptr);
    const QSize outer = calc->size();
    EXPECT_EQ(calc->frameGeometry().topLeft(),
              QPoint((1000 - outer.width()) / 2, (700 - outer.height()) / 2));
    EXPECT_EQ(test::child<QLabel>(*calc, "lbl2")->text(), QStringLiteral("Marks"));
    EXPECT_EQ(test::child<QLabel>(*calc, "Readout")->text(), QStringLiteral("0,"));
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

TEST(RateEditor, APanelOpenedAfterASaveConvertsWithTheNewRates) {
    test::OpenWindow<RateEditor> open(",", test::ratesFileWith({{FFR, "6.5"}}));
    open.open();
    test::click(*open.window, "Option1");
    test::keys(*open.window, "2");
    test::click(*open.window, "cmdEnregistrer");
    test::click(*open.window, "Option2");
    test::keys(*open.window, ",5");
    test::click(*open.window, "cmdEnregistrer");
    test::click(*open.window, "cmdQuitter");
    ASSERT_TRUE(open.closed());

    // The euro panel shows the amount times each rate: 3 euros are 6 francs and 1.5 dollars.
    ConversionPanel panel(EUR, open.t.context, open.navigator);
    panel.show();
    test::click(panel, "Number(3)");
    panel.onTimer1Tick();
    EXPECT_EQ(test::child<QLabel>(panel, "lblFFR")->text(), QStringLiteral("6"));
    EXPECT_EQ(test::child<QLabel>(panel, "lblUSD")->text(), QStringLiteral("1,5"));
}

// What an opener shows, as the sheet shows it again: row by row in the opener's own order.
struct ShownRows {
    std::string title;                 // what the sheet is titled for this opener
    std::array<int, RateCount> order;  // the currency of each row
    QStringList figures;
};

// The sheet of an opener: row k shows the figure of the opener's row k and the country of its
// currency; rows 1 to 3, which differ between openers, also its currency's caption. The euro
// panel's and the editor's sheets spell the franc "FRR - Franc".
void expectSheetRows(AppContext& context, const ShownRows& shown, bool francAsFrr) {
    test::RecordingNavigator navigator;
    PrintSheet sheet(context, navigator);
    EXPECT_EQ(test::child<QLabel>(sheet, "Label39")->text(), QString::fromStdString(shown.title));
    for (std::size_t k = 0; k < RateCount; ++k) {
        const CurrencyInfo& currency = currencyAt(shown.order[k]);
        SCOPED_TRACE(std::string(currency.code));
        EXPECT_FALSE(shown.figures[static_cast<int>(k)].isEmpty());
        const int row = static_cast<int>(k) + 1;
        // The figure box of row n is named after the design's row, whatever the opener shows there.
        EXPECT_EQ(test::child<QLabel>(sheet, currencyAt(row).valueLabel)->text(),
                  shown.figures[static_cast<int>(k)]);
        EXPECT_EQ(test::child<QLabel>(sheet, "Label" + std::to_string(row))->text(),
                  qs(currency.country));
        if (k < 3) {
            const bool frr = francAsFrr && currency.position == FFR;
            EXPECT_EQ(test::child<QLabel>(sheet, "Label" + std::to_string(RateCount + row))->text(),
                      frr ? QStringLiteral("FRR - Franc") : qs(currency.caption));
        }
    }
}

TEST(PrintSheetTest, EachPanelHandsItsRowsInItsOwnOrder) {
    for (int base : {EUR, FFR, USD, DEM}) {
        SCOPED_TRACE(base);
        test::TestContext t;
        t.folder.write(test::defaultRatesFile());
        test::RecordingNavigator navigator;
        ConversionPanel panel(base, t.context, navigator);
        panel.show();
        test::keys(panel, "12,5");
        panel.onTimer1Tick();
        ShownRows shown{"Valeur des monnaies pour " + std::to_string(currencyAt(base).unit) + " " +
                            panel.windowTitle().toStdString(),
                        panelRowOrder(base),
                        {}};
        for (int position : panelRowOrder(base))
            shown.figures << test::child<QLabel>(panel, currencyAt(position).valueLabel)->text();
        ASSERT_TRUE(test::click(panel, "cmdImprimer"));
        expectSheetRows(t.context, shown, base == EUR);
    }
}

TEST(PrintSheetTest, TheEditorHandsItsRowsInTableOrder) {
    test::TestContext t;
    t.folder.write(test::defaultRatesFile());
    test::RecordingNavigator navigator;
    RateEditor editor(t.context, navigator);
    editor.show();
    ShownRows shown{"Valeur des monnaies pour 1 Euro", {}, {}};
    for (int row = 1; row <= RateCount; ++row) {
        shown.order[static_cast<std::size_t>(row - 1)] = row;
        shown.figures << test::child<QLabel>(editor, currencyAt(row).valueLabel)->text();
    }
    ASSERT_TRUE(test::click(editor, "cmdImprimer"));
    expectSheetRows(t.context, shown, true);
}

}  // namespace
}  // namespace quorvel
