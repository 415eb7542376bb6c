// The print sheet: filled from the record, its title, layout and colours, printing and going back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <functional>
#include <string>

#include "printing/PrintRequest.h"
#include "printing/PrintSheet.h"
#include "support/FakeServices.h"
#include "support/Keys.h"
#include "support/OpenWindow.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/SheetFigures.h"
#include "support/WindowTesting.h"
#include "ui/Fonts.h"
#include "ui/Text.h"
#include "ui/Twips.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, RateCount>;

using test::sheetFigures;

// Takes the QString names that labelName and QLatin1String give and hands them to test::child as a
// std::string. T defaults to QLabel, the kind looked up most here.
template <typename T = QLabel>
T* child(QWidget& window, const QString& name) {
    return test::child<T>(window, name.toStdString());
}

// Country names are Label1 to Label19 and captions Label20 to Label38, so row n has its caption in
// Label(19 + n): row 9 uses Label9 and Label28. Label39 is the title.
QString labelName(int number) { return QStringLiteral("Label%1").arg(number); }

// The figure box of row n (1..19), named after the design's row whatever the opener shows there.
QLabel* figureBox(PrintSheet& sheet, int row) {
    return test::child<QLabel>(sheet, currencyAt(row).valueLabel);
}

// A printer double that lets a test look at the sheet at the moment the page is printed.
class ProbePrinter final : public Printer {
public:
    // Runs inside printPage, before the page is passed on, so it sees the sheet in its printing
    // state. Left empty, it is skipped.
    std::function<void()> probe;
    // Held by reference: the fake printer must outlive this one, and the pages are counted there.
    test::FakePrinter& next;
    explicit ProbePrinter(test::FakePrinter& printer) : next(printer) {}
    // The result of the next printer is returned unchanged, so a failure set on it still reaches
    // the sheet.
    std::optional<Failure> printPage(const QImage& image) override {
        if (probe) probe();
        return next.printPage(image);
    }
};

// An opener hidden behind a sheet opened for it, as the navigator does: deleted when it closes.
struct OpenSheet : test::OpenWindow<PrintSheet> {
    // The record is filled and the navigator given its opener before open(), because the sheet
    // takes its texts from the record and goes back through the navigator. Showing and then hiding
    // the opener leaves it hidden, so a later isVisible() proves it was brought back.
    explicit OpenSheet(Opener openerId, const Texts& texts = sheetFigures("f")) {
        fillPrintRequest(t.context.printRequest, openerId, texts);
        opener.show();
        opener.hide();
        navigator.opener = &opener;
        open();
    }

    QWidget opener;
};

// The figure boxes by row, named after the design's rows whatever the opener puts there.
const std::array<const char*, RateCount> FigureBoxes{
    "lblFFR", "lblUSD", "lblDEM", "lblBEF", "lblNLG", "lblITL", "lblDKK",
    "lblIEP", "lblGBP", "lblGRD", "lblESP", "lblPTE", "lblCHF", "lblSEK",
    "lblNOK", "lblFIM", "lblATS", "lblCAD", "lblJPY"};

TEST(PrintSheetTest, ShowsTheRecordOfEachOpenerAsItStands) {
    for (Opener opener : SheetOpeners) {
        SCOPED_TRACE(static_cast<int>(opener));
        // The opener's number goes into the figures, "f1" for one and "f2" for the next, so texts
        // left from another opener would not match.
        const Texts texts = sheetFigures("f" + std::to_string(static_cast<int>(opener)));
        OpenSheet open(opener, texts);
        PrintSheet& sheet = *open.window;
        const PrintRequest& request = open.t.context.printRequest;

        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Impression"));
        EXPECT_EQ(child(sheet, QStringLiteral("Label39"))->text(),
                  QString::fromStdString(request.sheetTitle));
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(row);
            // Rows count from 1, the record's arrays from 0.
            const auto k = static_cast<std::size_t>(row - 1);
            EXPECT_EQ(child(sheet, labelName(row))->text(),
                      QString::fromStdString(request.countryNames[k]));
            // Captions start at Label20, hence 19 + row: row 3 has Label22.
            EXPECT_EQ(child(sheet, labelName(19 + row))->text(),
                      QString::fromStdString(request.currencyCaptions[k]));
            // The row's figure box names its row for screen readers.
            EXPECT_EQ(child(sheet, QLatin1String(FigureBoxes[k]))->accessibleDescription(),
                      QString::fromStdString(request.currencyCaptions[k]));
        }
        for (int row = 1; row <= RateCount; ++row) {
            SCOPED_TRACE(row);
            // The box is looked up by the design's name even when the opener puts another currency
            // in the row: under the franc panel, lblFFR holds the euro's figure.
            QLabel* box = child(sheet, QLatin1String(FigureBoxes[row - 1]));
            EXPECT_EQ(box->text(), QString::fromStdString(texts[row - 1]));
            // A value label keeps its text as its accessible name.
            EXPECT_EQ(test::accessibleName(box), box->text());
        }
        // sheetFigures leaves rows 3 and 11 empty, and the sheet must show them as empty boxes
        // rather than as a zero or a placeholder.
        EXPECT_EQ(child(sheet, QStringLiteral("lblDEM"))->text(), QString());
        EXPECT_EQ(child(sheet, QStringLiteral("lblESP"))->text(), QString());

        // The fixed rows, whoever opened the sheet.
        EXPECT_EQ(child(sheet, labelName(4))->text(), QStringLiteral("Belgique"));
        // The numbers follow the same rule as above: row 4 gives Label23, row 9 Label28, row 13
        // Label32, row 18 Label37 and row 19 Label38.
        EXPECT_EQ(child(sheet, labelName(23))->text(), QStringLiteral("BEF - Franc belge"));
        EXPECT_EQ(child(sheet, labelName(9))->text(), QStringLiteral("Gde-Bretagne"));
        EXPECT_EQ(child(sheet, labelName(32))->text(), QStringLiteral("100 CHF - Franc suisse"));
        EXPECT_EQ(child(sheet, labelName(37))->text(), QStringLiteral("CAD - Dollar canadien"));
        EXPECT_EQ(child(sheet, labelName(19))->text(), QStringLiteral("Japon"));
        EXPECT_EQ(child(sheet, labelName(38))->text(), QStringLiteral("100 JPY - Yen"));
        EXPECT_EQ(child(sheet, QStringLiteral("lblCAD"))->accessibleDescription(),
                  QStringLiteral("CAD - Dollar canadien"));
        // Showing the sheet must leave the opener's id in the record; it becomes None when the
        // sheet goes back.
        EXPECT_EQ(request.openerId, opener);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

TEST(PrintSheetTest, TitlesWrapAtABlankWithinTheirTwoLines) {
    OpenSheet open(Opener::Allem);
    QLabel* title = test::child<QLabel>(*open.window, "Label39");
    const QFontMetrics metrics(title->font());
    // The contents rectangle leaves out the label's margin, so this is the width the text can
    // really use.
    const int width = title->contentsRect().width();
    for (Opener opener : SheetOpeners) {
        const QString text = qs(openerSheet(opener).sheetTitle);
        SCOPED_TRACE(text.toStdString());
        // The 1000 pixels of height are only room to spare: the wrapped text takes what it needs,
        // and the result is then held against the label's real height.
        const QRect used = metrics.boundingRect(QRect(0, 0, width, 1000),
                                                Qt::AlignHCenter | Qt::TextWordWrap, text);
        // Wrapping breaks between words only, so a single word wider than the label would show up
        // here.
        EXPECT_LE(used.width(), width);
        EXPECT_LE(used.height(), title->contentsRect().height()) << "the title is clipped";
    }
    const QString longTitle = QStringLiteral("Valeur des monnaies pour 100 Deutsche Mark");
    ASSERT_EQ(title->text(), longTitle);
    // Ensures the case is a real one: on a single line this title would overflow, so it has to
    // wrap.
    EXPECT_GT(metrics.horizontalAdvance(longTitle), width);
    const QRect used = metrics.boundingRect(QRect(0, 0, width, 1000),
                                            Qt::AlignHCenter | Qt::TextWordWrap, longTitle);
    EXPECT_EQ(used.height(), 2 * metrics.lineSpacing()) << "on two lines";
    // The label lays itself out as wrapping, over the same two lines.
    EXPECT_TRUE(title->wordWrap());
    // heightForWidth counts the margin above and below the text, which the bounding rectangle does
    // not, hence twice the margin.
    EXPECT_EQ(title->heightForWidth(title->width()), used.height() + 2 * title->margin());
}

TEST(PrintSheetTest, EitherButtonBringsTheOpenerBackAndClosesTheSheet) {
    // The number of pages tells the two buttons apart; the way back to the opener is the same for
    // both.
    struct Case {
        const char* button;
        std::size_t pages;
    } cases[] = {{"cmdAnnuler", 0}, {"cmdImprimer", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenSheet open(Opener::Etats);
        // Checked first, as an opener already visible would make the check after the click
        // meaningless.
        ASSERT_FALSE(open.opener.isVisible());
        test::click(*open.window, c.button);

        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showOpener"});
        EXPECT_TRUE(open.opener.isVisible());
        EXPECT_EQ(open.t.context.printRequest.openerId, Opener::None);
        ASSERT_TRUE(open.window);  // destroyed only after the handler has returned
        EXPECT_FALSE(open.window->isVisible());
        // The sheet's deletion is deferred, so it has to be carried out here before open.window
        // can be seen to turn null.
        test::processDeferredDeletes();
        EXPECT_FALSE(open.window);
        EXPECT_EQ(open.t.printer.pages.size(), c.pages);
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
        // The texts stay in the record for the opener to overwrite.
        EXPECT_EQ(open.t.context.printRequest.sheetTitle, "Valeur des monnaies pour 1 Dollar");
    }
}

TEST(PrintSheetTest, PrintsOnePageOfTheSheetWithoutItsButtons) {
    // The context is built by hand because the one in TestContext does not go through the probe.
    // Dialogs, screen and folder are still those of t, where the results are read.
    test::TestContext t;
    ProbePrinter printer(t.printer);
    AppContext context(t.dialogs, t.screen, printer, ",", t.folder.path());
    fillPrintRequest(context.printRequest, Opener::Euro, sheetFigures("p"));
    test::RecordingNavigator navigator;
    PrintSheet sheet(context, navigator);
    sheet.show();
    // Grabbed before the click, as the reference for both the area of the buttons and the rows
    // above them.
    const QImage withButtons = sheet.grab().toImage();

    bool annulerHidden = false;
    bool imprimerHidden = false;
    // Only records what it sees, as the checks come after the click. isHidden() tells whether the
    // button itself was hidden, whatever the state of its window.
    printer.probe = [&] {
        annulerHidden = test::child<QPushButton>(sheet, "cmdAnnuler")->isHidden();
        imprimerHidden = test::child<QPushButton>(sheet, "cmdImprimer")->isHidden();
    };
    test::click(sheet, "cmdImprimer");

    EXPECT_TRUE(annulerHidden);
    EXPECT_TRUE(imprimerHidden);
    // Must hold before front() is called, which has no meaning on an empty list.
    ASSERT_EQ(t.printer.pages.size(), 1u);
    const QImage page = t.printer.pages.front().convertToFormat(QImage::Format_RGB32);
    // Widget geometry is in logical pixels and the image in device pixels. At a ratio of 2 the 379
    // x 488 sheet gives a page of 758 x 976, so each position below is multiplied too.
    const qreal ratio = page.devicePixelRatio();
    EXPECT_EQ(page.size(), (twipsSize(5685, 7320) * ratio));
    // Where the buttons were the page is the sheet's white; the rows above are the sheet's own.
    const QImage before = withButtons.convertToFormat(QImage::Format_RGB32);
    // For each button, the same area is read in both images: wholly white on the page, and with
    // something drawn before printing. Without the second check, a wrong area that is always white
    // would pass.
    for (const QPushButton* button : {test::child<QPushButton>(sheet, "cmdAnnuler"),
                                      test::child<QPushButton>(sheet, "cmdImprimer")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QRect area(button->geometry().topLeft() * ratio, button->size() * ratio);
        bool buttonDrawn = false;
        // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
                buttonDrawn = buttonDrawn || before.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_TRUE(buttonDrawn) << "the buttons show before printing";
    }
    // The bottom of row 19: 840 for the first box, 18 steps of 300 and a height of 315 make 6555
    // twips, or 437 pixels at 15 twips each. The buttons start at 6720 twips, or 448 pixels, so
    // they stay out of the comparison.
    const int rowsBottom = static_cast<int>(px(840 + 300 * 18 + 315) * ratio);
    EXPECT_EQ(page.copy(0, 0, page.width(), rowsBottom),
              before.copy(0, 0, page.width(), rowsBottom));
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"showOpener"});
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

TEST(PrintSheetTest, AFailedPrintIsReportedAndStillGoesBack) {
    // Each failure has its own number in the text, so the two cases also show that the sheet
    // reports the failure it was given and not one fixed message.
    struct Case {
        Failure failure;
        const char* text;
    } cases[] = {{Failure::NoDefaultPrinter, "Erreur numéro 484 ."},
                 {Failure::PrinterError, "Erreur numéro 482 ."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenSheet open(Opener::Miseajour);
        // Set after the sheet is open and before the click, so that the failure comes from the
        // print itself.
        open.t.printer.failure = c.failure;
        test::click(*open.window, "cmdImprimer");

        // Comparing the whole list requires exactly one box, of the error kind, with this text and
        // title.
        EXPECT_EQ(open.t.dialogs.boxes,
                  (std::vector<test::RecordedBox>{{test::RecordedBox::Error, c.text, "Erreur"}}));
        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showOpener"});
        EXPECT_TRUE(open.opener.isVisible());
        EXPECT_EQ(open.t.context.printRequest.openerId, Opener::None);
        test::processDeferredDeletes();
        EXPECT_FALSE(open.window);
    }
}

TEST(PrintSheetTest, ASecondSheetShowsTheSameFiguresBothButtonsAndIsCentredAgain) {
    const Texts texts = sheetFigures("s");
    OpenSheet open(Opener::Franc, texts);
    // The sheet is 5685 x 7320 twips, or 379 x 488 pixels. On the 1280 x 1024 screen the integer
    // halves put it at (450, 268).
    EXPECT_EQ(open.window->pos(), QPoint((1280 - 379) / 2, (1024 - 488) / 2));
    test::click(*open.window, "cmdImprimer");
    test::processDeferredDeletes();
    // The first sheet must be gone before the same helper opens another, or the checks below could
    // be looking at the old one.
    ASSERT_FALSE(open.window);

    // The opener prints again, on a screen of another size.
    open.t.screen.screenSize = QSize(1920, 1080);
    // Going back made the opener visible, so it is hidden again as it would be behind a sheet.
    open.opener.hide();
    // The record has to be filled again because the first sheet set its openerId to None on going
    // back.
    fillPrintRequest(open.t.context.printRequest, Opener::Franc, texts);
    open.open();
    PrintSheet& second = *open.window;
    for (int row = 1; row <= RateCount; ++row)
        EXPECT_EQ(figureBox(second, row)->text(),
                  QString::fromStdString(texts[static_cast<std::size_t>(row - 1)]))
            << row;
    EXPECT_EQ(test::child<QLabel>(second, "Label39")->text(),
              QStringLiteral("Valeur des monnaies pour 1 Franc"));
    // Printing hid both buttons on the first sheet; a new one must start with them showing.
    EXPECT_TRUE(test::child<QPushButton>(second, "cmdAnnuler")->isVisible());
    EXPECT_TRUE(test::child<QPushButton>(second, "cmdImprimer")->isVisible());
    // The position follows the new screen size: (1920 - 379) / 2 is 770 and (1080 - 488) / 2 is
    // 296.
    EXPECT_EQ(second.pos(), QPoint((1920 - 379) / 2, (1080 - 488) / 2));

    test::click(second, "cmdAnnuler");
    // Still the page of the first sheet: cancelling the second adds none, while the navigator is
    // called once for each.
    EXPECT_EQ(open.t.printer.pages.size(), 1u);
    EXPECT_EQ(open.navigator.calls, (std::vector<std::string>{"showOpener", "showOpener"}));
}

TEST(PrintSheetTest, ControlsSitAtTheirTwips) {
    OpenSheet open(Opener::Euro);
    PrintSheet& sheet = *open.window;
    EXPECT_EQ(sheet.size(), twipsSize(5685, 7320));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(sheet.minimumSize(), sheet.maximumSize());
    const Qt::WindowFlags flags = sheet.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    // Rows 1, 6 and 19 stand for the column. Boxes start at 840 twips and follow every 300, so row
    // 6 is at 840 + 5 * 300 = 2340 and row 19 at 6240; the labels beside them sit 60 lower.
    struct Place {
        const char* name;
        int left, top, width, height;
        Qt::Alignment alignment;
    } places[] = {
        {"Label39", 1080, 120, 3555, 495, Qt::AlignHCenter},
        {"Label1", 60, 900, 1455, 255, Qt::AlignRight},
        {"lblFFR", 1560, 840, 1815, 315, Qt::AlignRight},
        {"Label20", 3420, 900, 2175, 255, Qt::AlignLeft},
        {"Label6", 60, 2400, 1455, 255, Qt::AlignRight},
        {"lblITL", 1560, 2340, 1815, 315, Qt::AlignRight},
        {"Label25", 3420, 2400, 2175, 255, Qt::AlignLeft},
        {"Label19", 60, 6300, 1455, 255, Qt::AlignRight},
        {"lblJPY", 1560, 6240, 1815, 315, Qt::AlignRight},
        {"Label38", 3420, 6300, 2175, 255, Qt::AlignLeft},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        QLabel* label = child(sheet, QLatin1String(p.name));
        EXPECT_EQ(label->geometry(), twipsRect(p.left, p.top, p.width, p.height));
        // Tests one bit rather than equality, since an alignment can also carry a vertical flag.
        EXPECT_TRUE(label->alignment() & p.alignment);
    }
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdAnnuler")->geometry(),
              twipsRect(1080, 6720, 1215, 375));
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdImprimer")->geometry(),
              twipsRect(3360, 6720, 1215, 375));
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdAnnuler")->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdImprimer")->text(), QStringLiteral("&Imprimer"));

    // Fonts: the title bold and underlined, the boxes in the window's bold, the rest regular.
    EXPECT_EQ(test::child<QLabel>(sheet, "Label39")->font(), uiFont(9.75, true, true));
    // The window's own font is bold, so the labels that must be regular, such as Label9 and
    // Label28 of row 9, need a font of their own.
    EXPECT_EQ(sheet.font(), uiFont(9.75, true));
    EXPECT_EQ(child(sheet, QStringLiteral("lblGBP"))->font(), uiFont(9.75, true));
    EXPECT_EQ(child(sheet, QStringLiteral("Label9"))->font(), uiFont(9.75));
    EXPECT_EQ(child(sheet, QStringLiteral("Label28"))->font(), uiFont(9.75));
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdImprimer")->font(), defaultFont());
    EXPECT_EQ(test::child<QPushButton>(sheet, "cmdAnnuler")->font(), defaultFont());
}

TEST(PrintSheetTest, EveryFixedTextFitsItsLabel) {
    OpenSheet open(Opener::Allem);
    test::expectCaptionsFit(*open.window);
    // The opener's captions of rows 1..3, from every opener.
    const QLabel* caption = child(*open.window, QStringLiteral("Label20"));
    // Each opener's captions are measured in Label20 without opening its sheet. captionProblem
    // gives an empty string when the text fits, and otherwise the failure shows what is wrong.
    for (Opener opener : SheetOpeners)
        for (std::string_view text : openerSheet(opener).currencyCaptions)
            EXPECT_EQ(test::captionProblem(*caption, qs(text)), QString()) << text;
    // Both buttons are wide enough for the wider caption.
    for (const QPushButton* button : {test::child<QPushButton>(*open.window, "cmdAnnuler"),
                                      test::child<QPushButton>(*open.window, "cmdImprimer")})
        EXPECT_EQ(test::captionProblem(*button, QStringLiteral("&Imprimer")), QString());
}

// White where the sheet is white; the system's window colours in the boxes and in Label25 alone.
TEST(PrintSheetTest, BoxesAndLabel25FollowTheSystemWindowColours) {
    // The palette belongs to the whole application, so it is kept here and put back at the end, or
    // later tests would run with these colours.
    const QPalette saved = QApplication::palette();
    QPalette system = saved;
    // Neither colour is the sheet's white, so a box that ignored the system's colours would be
    // caught.
    system.setColor(QPalette::Base, QColor(255, 255, 192));
    system.setColor(QPalette::Text, QColor(0, 0, 128));
    QApplication::setPalette(system);
    {
        // Opened after the palette is set and destroyed at the end of this block, before the old
        // palette returns.
        OpenSheet open(Opener::Euro);
        const QImage image = open.window->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        auto colourAt = [&](const char* name) {
            const QLabel* label = child(*open.window, QLatin1String(name));
            // Just inside the end the text does not start from: background, not text or border.
            const QRect area = label->geometry();
            // Right-aligned text leaves the left end free, other text the right end. For lblFFR,
            // at (104, 56) and 121 x 21 pixels, the point is (107, 73).
            const QPoint inside = label->alignment() & Qt::AlignRight
                                      ? QPoint(area.left() + 3, area.bottom() - 3)
                                      : QPoint(area.right() - 3, area.bottom() - 3);
            // The point is in logical pixels and the image in device pixels, hence the ratio.
            return image.pixelColor(inside * ratio).rgb();
        };
        const QRgb base = QColor(255, 255, 192).rgb();
        const QRgb white = QColor(Qt::white).rgb();
        EXPECT_EQ(colourAt("lblFFR"), base);
        EXPECT_EQ(colourAt("lblJPY"), base);
        // Label25 is the caption of row 6. Its neighbours Label24 and Label26, and the country
        // name Label6 in the same row, must stay white.
        EXPECT_EQ(colourAt("Label25"), base);
        EXPECT_EQ(colourAt("Label24"), white);
        EXPECT_EQ(colourAt("Label26"), white);
        EXPECT_EQ(colourAt("Label6"), white);
        EXPECT_EQ(colourAt("Label39"), white);
        EXPECT_EQ(image.pixelColor(QPoint(2, 2) * ratio).rgb(), white);
        // The text colour is read from the palette and the foreground role, as the sampled points
        // hold background only.
        EXPECT_EQ(figureBox(*open.window, 1)->palette().color(QPalette::Text), QColor(0, 0, 128));
        EXPECT_EQ(figureBox(*open.window, 1)->foregroundRole(), QPalette::Text);
    }
    QApplication::setPalette(saved);
}

// Return and the keypad's Enter on the focused "&Imprimer" print at once; so does its access key.
TEST(PrintSheetTest, EnterAndTheAccessKeyPrintAtOnce) {
    struct Case {
        const char* name;
        std::function<void(PrintSheet&)> press;
    } cases[] = {
        {"Return",
         [](PrintSheet& s) {
             QTest::keyClick(test::child<QPushButton>(s, "cmdImprimer"), Qt::Key_Return);
         }},
        {"keypad Enter",
         [](PrintSheet& s) {
             QTest::keyClick(test::child<QPushButton>(s, "cmdImprimer"), Qt::Key_Enter,
                             Qt::KeypadModifier);
         }},
        {"Alt+I", [](PrintSheet& s) { QTest::keyPress(&s, Qt::Key_I, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet open(Opener::Euro);
        PrintSheet& sheet = *open.window;
        // The access key works as a shortcut, which Qt delivers only in the active window, and the
        // focus set next also needs that window active.
        test::activate(sheet);
        test::child<QPushButton>(sheet, "cmdImprimer")->setFocus();
        c.press(sheet);
        // Checked straight after the key, with no deferred work run in between: the page is
        // already printed.
        EXPECT_EQ(open.t.printer.pages.size(), 1U);
        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showOpener"});
    }
}

}  // namespace
}  // namespace quorvel
