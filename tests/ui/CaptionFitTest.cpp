// No caption is clipped: every label's and button's text, measured with the font actually used,
// fits inside its control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintRequest.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "ui/Fonts.h"
#include "ui/WaitBox.h"

namespace quorvel {
namespace {

// Builds each window, panel and box of the program on a test context and has expectCaptionsFit
// measure the captions inside. The fixture writes the default rates file before a test body runs,
// so the windows are constructed with it in place. Where a window depends on a currency, a target
// or an opener, a loop sets that state first and constructs a new window for each value. Two
// further tests check the font itself, since the measurements mean little if a fallback font is
// used.
class CaptionFit : public ::testing::Test {
protected:
    CaptionFit() { t.folder.write(test::defaultRatesFile()); }
    test::TestContext t;
    test::RecordingNavigator navigator;
};

TEST_F(CaptionFit, TheCaptionFontIsTheOneInstalledNotAFallback) {
    // Declared before the window because the lambda hands out a reference to it, so it must be
    // destroyed after the window.
    MenuHost menus;
    MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });
    // QFontInfo reports the font that was really matched, while QFont::family would only repeat
    // the name asked for.
    EXPECT_EQ(QFontInfo(test::child<QPushButton>(window, "cmdQuitter")->font()).family(),
              QStringLiteral("Liberation Sans"));
}

TEST(FontSizes, PointSizesOfTheLayoutsInPixels) {
    // The three sizes agree with 1.25 pixels to a point: 8.25 gives 10.3, so 10; 9.75 gives 12.2,
    // so 12; and 12 gives exactly 15.
    EXPECT_EQ(pixelSize(8.25), 10);
    EXPECT_EQ(pixelSize(9.75), 12);
    EXPECT_EQ(pixelSize(12), 15);
    EXPECT_EQ(uiFont(9.75, true).pixelSize(), 12);
    EXPECT_TRUE(uiFont(9.75, true).bold());
}

TEST_F(CaptionFit, MainWindow) {
    MenuHost menus;
    MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });
    test::expectCaptionsFit(window);
}

TEST_F(CaptionFit, ConversionPanels) {
    for (int base : {EUR, FFR, USD, DEM}) {
        ConversionPanel panel(base, t.context, navigator);
        test::expectCaptionsFit(panel);
    }
}

TEST_F(CaptionFit, Calculator) {
    for (CalcTarget target : CalcTargets) {
        // Set before the calculator is constructed from this context; the context outlives each
        // pass, so the value is overwritten every time.
        t.context.calcTarget = target;
        CalculatorWindow calculator(t.context, navigator);
        test::expectCaptionsFit(calculator);
    }
}

TEST_F(CaptionFit, RateEditor) {
    RateEditor editor(t.context, navigator);
    test::expectCaptionsFit(editor);
}

TEST_F(CaptionFit, TheBoxOfADownload) {
    RateEditor editor(t.context, navigator);
    // The callback is empty because only the box's captions are measured here. The editor is
    // declared first, so it outlives the box that refers to it.
    WaitBox box(editor, QStringLiteral("Cours de la BCE"), RateEditor::DownloadText, [] {});
    test::expectCaptionsFit(box);
}

TEST_F(CaptionFit, PrintSheetForEveryOpener) {
    for (Opener opener : SheetOpeners) {
        std::array<std::string, RateCount> figures;
        figures.fill("1234567,8901");  // a million in any currency, to four decimals
        // The request must be filled before the sheet is constructed from the same context. Every
        // figure is the same long number, so no opener is measured with short ones.
        fillPrintRequest(t.context.printRequest, opener, figures);
        PrintSheet sheet(t.context, navigator);
        test::expectCaptionsFit(sheet);
    }
}

}  // namespace
}  // namespace quorvel
