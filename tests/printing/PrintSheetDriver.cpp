// A small program for the real-printer test: prints the euro panel's sheet on the default printer
// through the program's own printer seam, and compares a printed page with the sheet's image.
//
//   print_sheet_driver print SHEET.png      opens the sheet, clicks "&Imprimer", saves the image
//                                           that went to the printer; fails on any error report
//   print_sheet_driver fail SHEET.png       the same, but the print must fail: exactly one error
//                                           report, printed on the standard output, and the sheet
//                                           back at its opener all the same
//   print_sheet_driver render SHEET.png [OPENER 1..5]
//                                           saves the sheet's image with its buttons, prints
//                                           nothing
//   print_sheet_driver compare SHEET.png PAGE.png
//                                           the page shows the sheet: both cropped to their ink and
//                                           reduced to a small grey grid, they match
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "printing/PrintRequest.h"
#include "printing/PrintSheet.h"
#include "support/RecordingDialogs.h"
#include "support/RecordingNavigator.h"
#include "ui/QtServices.h"

namespace quorvel {
namespace {

// Forwards to the real printer and keeps the image it was given.
class KeepingPrinter final : public Printer {
public:
    QImage printed;
    int calls = 0;
    std::optional<Failure> printPage(const QImage& image) override {
        ++calls;
        printed = image;
        return m_printer.printPage(image);
    }

private:
    QtPrinter m_printer{QStringLiteral(QUORVEL_TEST_PRINT_MODULE)};
};

class CentreScreen final : public Screen {
public:
    ScreenSize size() const override { return {1024, 768}; }
};

// What the euro panel shows for 1 euro with the shipped rates, and an empty row 8.
std::array<std::string, RateCount> euroFigures() {
    return {"6,55957", "1,1789",  "1,95583", "40,3399", "2,20371", "1,93627", "7,4501",
            "",        "0,7111",  "3,4075",  "1,66386", "2,00482", "1,6168",  "9,4696",
            "8,855",   "5,94573", "13,7603", "1,8004",  "133,73"};
}

int fail(const char* message) {
    std::fprintf(stderr, "print_sheet_driver: %s\n", message);
    return 1;
}

enum class Mode { Render, Print, Fail };

int runSheet(const QString& output, Mode mode, Opener openerId) {
    test::RecordingDialogs dialogs;
    CentreScreen screen;
    KeepingPrinter printer;
    AppContext context(dialogs, screen, printer, ",");
    fillPrintRequest(context.printRequest, openerId, euroFigures());
    QWidget opener;
    test::RecordingNavigator navigator;
    navigator.opener = &opener;

    PrintSheet sheet(context, navigator);
    sheet.show();
    if (mode == Mode::Render)
        return sheet.grab().toImage().save(output) ? 0 : fail("cannot save the image");

    QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("cmdImprimer")), Qt::LeftButton);
    for (const test::RecordedBox& box : dialogs.boxes)
        std::fprintf(mode == Mode::Fail ? stdout : stderr, "print_sheet_driver: report \"%s\"\n",
                     box.text.c_str());
    if (mode == Mode::Print && !dialogs.boxes.empty())
        return fail("the print was reported as failed");
    if (mode == Mode::Fail && dialogs.boxes.size() != 1)
        return fail("the failed print was not reported exactly once");
    if (printer.calls != 1) return fail("the sheet did not print exactly one page");
    if (navigator.calls != std::vector<std::string>{"showOpener"})
        return fail("the sheet did not go back to its opener");
    return printer.printed.save(output) ? 0 : fail("cannot save the printed image");
}

// The part of an image that holds ink (pixels darker than light grey), as grey levels.
QImage inked(const QImage& source) {
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    return grey.copy(left, top, right - left + 1, bottom - top + 1);
}

int compare(const QString& sheetPath, const QString& pagePath) {
    const QImage sheet = inked(QImage(sheetPath));
    const QImage page = inked(QImage(pagePath));
    if (sheet.isNull()) return fail("the sheet's image holds no ink");
    if (page.isNull()) return fail("the printed page is blank");

    // The page keeps the sheet's proportions: the image was scaled without distortion.
    const double sheetRatio = double(sheet.width()) / sheet.height();
    const double pageRatio = double(page.width()) / page.height();
    std::printf("ink proportions: sheet %.3f, page %.3f\n", sheetRatio, pageRatio);
    if (std::abs(sheetRatio - pageRatio) > 0.03 * sheetRatio)
        return fail("the page is not the sheet's image scaled without distortion");

    // A grid of 12 x 19 cells, about one cell per row of the sheet, compared cell by cell.
    const QSize grid(12, 19);
    const QImage a = sheet.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = page.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    long total = 0;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            const int difference = std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            worst = std::max(worst, difference);
            total += difference;
        }
    const double mean = double(total) / (grid.width() * grid.height());
    std::printf("grey grid difference: mean %.1f, worst %d (of 255)\n", mean, worst);
    if (mean > 6 || worst > 40) return fail("the printed page does not show the sheet");
    return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "compare" && argc == 4) {
        int qtArgc = 1;
        QCoreApplication app(qtArgc, argv);
        return quorvel::compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    using quorvel::Opener;
    const int number =
        mode == "render" && argc == 4 ? std::atoi(argv[3]) : static_cast<int>(Opener::Euro);
    const bool printing = (mode == "print" || mode == "fail") && argc == 3;
    if ((printing || (mode == "render" && argc >= 3 && argc <= 4)) &&
        number >= static_cast<int>(Opener::Miseajour) &&
        number <= static_cast<int>(Opener::Allem)) {
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        using quorvel::Mode;
        return quorvel::runSheet(QString::fromLocal8Bit(argv[2]),
                                 mode == "print"  ? Mode::Print
                                 : mode == "fail" ? Mode::Fail
                                                  : Mode::Render,
                                 static_cast<Opener>(number));
    }
    std::fprintf(stderr,
                 "usage: print_sheet_driver print|fail SHEET.png\n"
                 "       print_sheet_driver render SHEET.png [OPENER 1..5]\n"
                 "       print_sheet_driver compare SHEET.png PAGE.png\n");
    return 2;
}
