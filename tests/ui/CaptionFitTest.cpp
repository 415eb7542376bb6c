// No caption is clipped: every label's and button's text, measured with the font actually used,
// fits inside its control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <functional>
#include <memory>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintRequest.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "support/FakeServices.h"
#include "support/RecordingNavigator.h"
#include "ui/Fonts.h"

namespace quorvel {
namespace {

QString withoutAccessMarks(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// What is wrong with one control's caption, or an empty text when it fits.
QString clipping(const QWidget& widget) {
    if (!widget.isVisibleTo(widget.window()) || widget.width() <= 0) return {};
    const QFontMetrics metrics(widget.font());
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = label->text();
        if (text.isEmpty()) return {};
        const QRect area = label->contentsRect();
        if (label->wordWrap()) {
            const QRect needed =
                metrics.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, text);
            if (needed.height() > area.height() + 1)
                return QStringLiteral("wrapped height %1 > %2")
                    .arg(needed.height())
                    .arg(area.height());
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > area.width())
                    return QStringLiteral("word '%1' wider than %2").arg(word).arg(area.width());
            return {};
        }
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int height = metrics.height() * int(text.count(QLatin1Char('\n')) + 1);
        if (widest > area.width())
            return QStringLiteral("width %1 > %2").arg(widest).arg(area.width());
        if (height > area.height() + 2)
            return QStringLiteral("height %1 > %2").arg(height).arg(area.height());
        return {};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        const QString text = withoutAccessMarks(button->text());
        if (text.isEmpty()) return {};
        // The button's frame and the style's margins take room on both sides.
        const int margin =
            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 + 4;
        const int needed = metrics.horizontalAdvance(text) + margin;
        if (needed > button->width())
            return QStringLiteral("width %1 > %2").arg(needed).arg(button->width());
    }
    return {};
}

void expectNothingClipped(QWidget& window) {
    SCOPED_TRACE(window.objectName().toStdString());
    window.show();
    int checked = 0;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(child) && !qobject_cast<QPushButton*>(child)) continue;
        ++checked;
        const QString problem = clipping(*child);
        EXPECT_TRUE(problem.isEmpty())
            << child->objectName().toStdString() << " \""
            << (qobject_cast<QLabel*>(child) ? qobject_cast<QLabel*>(child)->text()
                                             : qobject_cast<QPushButton*>(child)->text())
                   .toStdString()
            << "\": " << problem.toStdString();
    }
    EXPECT_GT(checked, 0);
    window.hide();
}

class CaptionFit : public ::testing::Test {
protected:
    CaptionFit() { t.folder.write(test::defaultRatesFile()); }
    test::TestContext t;
    test::RecordingNavigator navigator;
};

TEST_F(CaptionFit, TheCaptionFontIsTheOneInstalledNotAFallback) {
    MenuHost menus;
    MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });
    EXPECT_EQ(QFontInfo(window.cmdQuitter->font()).family(), QStringLiteral("Liberation Sans"));
}

TEST(FontSizes, PointSizesOfTheLayoutsInPixels) {
    EXPECT_EQ(pixelSize(8.25), 10);
    EXPECT_EQ(pixelSize(9.75), 12);
    EXPECT_EQ(pixelSize(12), 15);
    EXPECT_EQ(uiFont(9.75, true).pixelSize(), 12);
    EXPECT_TRUE(uiFont(9.75, true).bold());
}

TEST_F(CaptionFit, MainWindow) {
    MenuHost menus;
    MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });
    expectNothingClipped(window);
}

TEST_F(CaptionFit, ConversionPanels) {
    for (int base : {EUR, FFR, USD, DEM}) {
        ConversionPanel panel(base, t.context, navigator);
        expectNothingClipped(panel);
    }
}

TEST_F(CaptionFit, Calculator) {
    for (CalcTarget target : CalcTargets) {
        t.context.calcTarget = target;
        CalculatorWindow calculator(t.context, navigator);
        expectNothingClipped(calculator);
    }
}

TEST_F(CaptionFit, RateEditor) {
    RateEditor editor(t.context, navigator);
    expectNothingClipped(editor);
}

TEST_F(CaptionFit, PrintSheetForEveryOpener) {
    for (Opener opener : SheetOpeners) {
        std::array<std::string, RateCount> figures;
        figures.fill("1234567,8901");  // a million in any currency, to four decimals
        fillPrintRequest(t.context.printRequest, opener, figures);
        PrintSheet sheet(t.context, navigator);
        expectNothingClipped(sheet);
    }
}

}  // namespace
}  // namespace quorvel
