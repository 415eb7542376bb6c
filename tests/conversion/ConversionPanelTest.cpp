// The four conversion panels: rows, keypad, opening, refresh, layout, focus, print and quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "conversion/ConversionPanel.h"
#include "support/FakeServices.h"
#include "support/OpenWindow.h"
#include "support/PaintLog.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/Separator.h"
#include "support/WindowTesting.h"
#include "ui/Fonts.h"
#include "ui/Text.h"
#include "ui/Twips.h"

namespace quorvel {
namespace {

using test::child;
using test::keys;

// The panel of `base`, opened on a fresh context whose folder holds `rates` (none when empty).
// It outlives its own closing, so that a test can still send it the clicks a window system had
// queued before.
struct OpenPanel : test::OpenWindow<ConversionPanel> {
    explicit OpenPanel(int base, const std::string& sep = ",",
                       const std::string& rates = test::ratesFileWith({{FFR, "6.5"},
                                                                       {DEM, "0.0195"}}))
        : OpenWindow(sep, rates) {
        // Closing the panel would otherwise delete it, and the checks that a test makes after
        // Quitter would have no panel to read.
        open(base).setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

// The labels of one kind on the panel's rows, in its row order, by their names: "lbl" the value
// labels, "caption", "flag" and "country" the others, each followed by the row's currency code.
std::vector<QLabel*> rowLabels(ConversionPanel& panel, const std::string& kind) {
    // Built in panel order, so index k is row k. On the euro panel "lbl" gives "lblFFR" first; on
    // the franc panel it gives "lblEUR".
    std::vector<QLabel*> labels;
    for (int position : panelRowOrder(panel.settings().base))
        labels.push_back(child<QLabel>(panel, kind + std::string(currencyAt(position).code)));
    return labels;
}

struct PanelName {
    int base;
    const char* name;
};
constexpr PanelName AllPanels[] = {
    {EUR, "frmEuro"}, {FFR, "frmFranc"}, {DEM, "frmAllem"}, {USD, "frmEtats"}};

// The keys are clicked first and the readout is read at once; the tick is then called directly, so
// no case waits for the timer. The tables write a comma throughout, and withSeparator turns the
// expected texts into those of the locale under test. In "9C7" the C drops the 9, so 7 x 6.5 =
// 45.5 is shown.
TEST(ConversionPanel, KeyedAmountsGiveTheWorkedExamplesInBothSeparators) {
    struct Case {
        int base;
        const char* keys;
        const char* readout;
        const char* row;
        const char* shown;
    } cases[] = {
        {EUR, "2,5", "2,5", "lblFFR", "16,25"},
        {FFR, "100", "100,", "lblEUR", "15,3846"},
        {FFR, "100", "100,", "lblDEM", "0,3"},
        {FFR, "1", "1,", "lblEUR", "0,1538"},
        {DEM, "1", "1,", "lblEUR", "51,2821"},  // one hundred marks
        {USD, "1", "1,", "lblEUR", "0,8482"},   // 1 / 1,1789
        {USD, "1", "1,", "lblFFR", "5,5136"},   // 6,5 / 1,1789
        {EUR, "12,5", "12,5", "lblFFR", "81,25"},
        {EUR, "007", "007,", "lblFFR", "45,5"},  // leading zeros stay in the readout
        {EUR, "9C", "0,", "lblFFR", "0"},        // C starts again from zero
        {EUR, "9C7", "7,", "lblFFR", "45,5"},
        {EUR, ",,", "0,", "lblFFR", "0"},
    };
    for (const std::string sep : {",", "."}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + " on base " + std::to_string(c.base) + " sep " +
                         sep);
            // A new panel for each case, since digits would otherwise be added to the amount of
            // the case before.
            OpenPanel open(c.base, sep);
            open.window->show();
            keys(*open.window, c.keys);
            // A whole amount keeps its trailing separator in the readout: the keys "100" read
            // "100,".
            EXPECT_EQ(test::child<QLabel>(*open.window, "Readout")->text(),
                      qs(test::withSeparator(c.readout, sep)));
            open.window->onTimer1Tick();
            EXPECT_EQ(child<QLabel>(*open.window, c.row)->text(),
                      qs(test::withSeparator(c.shown, sep)));
            EXPECT_EQ(test::child<QPushButton>(*open.window, "Decimal")->text(),
                      QString::fromStdString(sep));
            EXPECT_TRUE(open.t.dialogs.boxes.empty());
        }
    }
}

// The opening sets the readout and starts the timer; the rows are checked after the first tick.
// That tick is called by hand, so the test does not depend on the 100 ms interval.
TEST(ConversionPanel, OpensOnTheZeroTextAndTheFirstTickFillsEveryRowWithZero) {
    for (const std::string sep : {",", "."}) {
        for (const PanelName& p : AllPanels) {
            SCOPED_TRACE(std::string(p.name) + " sep " + sep);
            OpenPanel open(p.base, sep);
            ConversionPanel& panel = *open.window;
            EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(),
                      QString::fromStdString("0" + sep));
            EXPECT_EQ(test::child<QPushButton>(panel, "Decimal")->text(),
                      QString::fromStdString(sep));
            EXPECT_TRUE(test::child<QTimer>(panel, "Timer1")->isActive());
            EXPECT_EQ(test::child<QTimer>(panel, "Timer1")->interval(), 100);
            EXPECT_EQ(test::child<QTimer>(panel, "Timer1")->objectName(), QStringLiteral("Timer1"));
            EXPECT_TRUE(open.t.dialogs.boxes.empty());

            panel.onTimer1Tick();
            for (QLabel* value : rowLabels(panel, "lbl")) {
                SCOPED_TRACE(value->objectName().toStdString());
                EXPECT_EQ(value->text(), QStringLiteral("0"));
                // The value stays readable: the accessible name is the text itself.
                EXPECT_EQ(test::accessibleName(value), QStringLiteral("0"));
            }
        }
    }
}

TEST(ConversionPanel, MissingRatesFileGivesTwentyReportsAndThePanelStillWorks) {
    for (const PanelName& p : AllPanels) {
        SCOPED_TRACE(p.name);
        OpenPanel open(p.base, ",", "");
        // One report of 53 comes first, then nineteen of 52. The order counts, as the whole list
        // is compared.
        std::vector<int> expected(20, 52);
        expected[0] = 53;
        EXPECT_EQ(open.t.dialogs.errorNumbers(), expected);
        ASSERT_EQ(open.t.dialogs.boxes.size(), 20u);
        // The text is compared exactly, including the blank before the full stop.
        EXPECT_EQ(open.t.dialogs.boxes[0],
                  (test::RecordedBox{test::RecordedBox::Error, "Erreur numéro 53 .", "Erreur"}));
        EXPECT_EQ(open.t.dialogs.boxes[19].text, "Erreur numéro 52 .");

        // Every step of the opening ran: centred, timer started, keypad ready.
        EXPECT_EQ(open.window->frameGeometry().topLeft(),
                  QPoint((1280 - 451) / 2, (1024 - 460) / 2));
        EXPECT_TRUE(test::child<QTimer>(*open.window, "Timer1")->isActive());
        open.window->show();
        keys(*open.window, "42,5");
        // The keypad needs no rates, so the readout follows the keys even though nothing could be
        // read from the file.
        EXPECT_EQ(test::child<QLabel>(*open.window, "Readout")->text(), QStringLiteral("42,5"));
        open.window->onTimer1Tick();
        // The other panels divide by their own rate, which is missing here, so the zeros are
        // expected on the euro panel alone.
        if (p.base == EUR) {
            // On the euro panel an empty rate counts as zero.
            for (QLabel* value : rowLabels(*open.window, "lbl")) EXPECT_EQ(value->text(), "0");
        }
        EXPECT_TRUE(open.window->isVisible());
        EXPECT_EQ(open.t.dialogs.boxes.size(), 20u);  // the ticks report nothing
    }
}

// Rows 4 to 19 are the same on the four panels. The first three differ, because each panel leaves
// out its own currency and the panels other than the euro begin with the euro.
constexpr const char* SharedRowCodes[16] = {"BEF", "NLG", "ITL", "DKK", "IEP", "GBP", "GRD", "ESP",
                                            "PTE", "CHF", "SEK", "NOK", "FIM", "ATS", "CAD", "JPY"};
// The "100" or "1000" in front of a code belongs to the caption and tells how many units the row's
// rate is for. It must match word for word, like the shortened names.
constexpr const char* SharedRowCaptions[16] = {
    "BEF - Franc belge",      "100 NLG - Florin",   "1000 ITL - Lire",     "100 DKK - Couronne",
    "IEP - Livre irlandaise", "GBP - Livre",        "100 GRD - Drachme",   "100 ESP - Peseta",
    "100 PTE - Escudo",       "100 CHF - Franc ch", "100 SEK - Couronne",  "100 NOK - Couronne",
    "100 FIM - Markka",       "100 ATS - Shilling", "CAD - Dollar Canad.", "100 JPY - Yen"};
constexpr const char* SharedRowCountries[16] = {
    "Belgique", "Pays-Bas", "Italie", "Danemark", "Irlande",  "Gde-Bretagne", "Grece",  "Espagne",
    "Portugal", "Suisse",   "Suede",  "Norvege",  "Finlande", "Autriche",     "Canada", "Japon"};

// One table holds what differs between the panels, and the three shared arrays above hold the
// rest. Each row is then checked as a whole: value, caption, flag and country must belong to the
// same currency and sit at the same height.
TEST(ConversionPanel, EachPanelShowsItsSettingsAndItsRowsInOrder) {
    struct FirstRow {
        const char* label;
        const char* caption;
        const char* country;
    };
    struct Case {
        int base;
        const char* name;
        const char* caption;
        // The runs of blanks inside the titles are part of the expected text, since the comparison
        // is exact.
        const char* title;
        const char* keyed;
        const char* baseCountry;
        FirstRow first[3];
    } cases[] = {
        {EUR,
         "frmEuro",
         "Euro",
         "Equivalence  des autres  monnaies par  rapport  à   l'   Euro ",
         "EUR - Euro",
         "CEE",
         {{"lblFFR", "FFR - Franc", "France"},
          {"lblUSD", "USD - Dollar", "Etats-Unis"},
          {"lblDEM", "100 DEM - D Mark", "Allemagne"}}},
        {FFR,
         "frmFranc",
         "Franc",
         "Equivalence  des autres  monnaies par  rapport     au Franc",
         "FFR - Franc",
         "France",
         {{"lblEUR", "EUR - Euro", "CEE"},
          {"lblUSD", "USD - Dollar", "Etats-Unis"},
          {"lblDEM", "100 DEM - D Mark", "Allemagne"}}},
        {DEM,
         "frmAllem",
         "Deutsche Mark",
         "Equivalence  des autres  monnaies par  rapport      au Deutsche Mark",
         "100 DEM - D Mark",
         "Allemagne",
         {{"lblEUR", "EUR - Euro", "CEE"},
          {"lblFFR", "FFR - Franc", "France"},
          {"lblUSD", "USD - Dollar", "Etats-Unis"}}},
        {USD,
         "frmEtats",
         "Dollar",
         "Equivalence  des autres  monnaies par  rapport     au Dollar",
         "USD - Dollar",
         "Etats-Unis",
         {{"lblEUR", "EUR -Euro", "CEE"},  // no blank after the dash on this panel alone
          {"lblFFR", "FFR - Franc", "France"},
          {"lblDEM", "100 DEM - D Mark", "Allemagne"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanel open(c.base);
        ConversionPanel& panel = *open.window;
        EXPECT_EQ(panel.objectName(), QLatin1String(c.name));
        EXPECT_EQ(panel.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(child<QLabel>(panel, "Label39")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(child<QLabel>(panel, "Label40")->text(), QString::fromUtf8(c.keyed));
        EXPECT_EQ(test::child<QLabel>(panel, "flagBase")->accessibleName(),
                  QString::fromUtf8(c.baseCountry));
        EXPECT_FALSE(test::child<QLabel>(panel, "flagBase")->pixmap().isNull());

        // Rows 0 to 2 come from the case itself, and row k from 3 on reads the shared arrays at k
        // - 3, so row 3 is BEF and row 18 is JPY.
        for (int k = 0; k < RateCount; ++k) {
            const bool shared = k >= 3;
            // The first rows give the name of the value label, so the code is what follows "lbl":
            // "lblFFR" gives "FFR".
            const std::string code =
                shared ? SharedRowCodes[k - 3] : std::string(c.first[k].label).substr(3);
            const QString caption =
                QString::fromUtf8(shared ? SharedRowCaptions[k - 3] : c.first[k].caption);
            const QString country =
                QString::fromUtf8(shared ? SharedRowCountries[k - 3] : c.first[k].country);
            SCOPED_TRACE("row " + std::to_string(k + 1) + " " + code);
            const auto row = static_cast<std::size_t>(k);
            QLabel* value = rowLabels(panel, "lbl")[row];
            EXPECT_EQ(value->objectName(), QString::fromStdString("lbl" + code));
            // Rows are 360 twips apart. At the 15 twips per pixel of this window (6765 twips for
            // 451 pixels) that is 24 pixels, so the second row starts at y = 24.
            EXPECT_EQ(value->y(), px(360 * k));
            EXPECT_EQ(rowLabels(panel, "caption")[row]->text(), caption);
            EXPECT_EQ(rowLabels(panel, "caption")[row]->y(), px(60 + 360 * k));
            EXPECT_EQ(rowLabels(panel, "country")[row]->text(), country);
            // The flag sits 60 twips above its row, so the flag of the first row starts at y = -4
            // and is cut by the top edge.
            EXPECT_EQ(rowLabels(panel, "flag")[row]->y(), px(360 * k - 60));
            EXPECT_EQ(rowLabels(panel, "flag")[row]->accessibleName(), country);
            EXPECT_FALSE(rowLabels(panel, "flag")[row]->pixmap().isNull());
            // The caption goes into the description and the name is left unset. A name set here
            // would replace the amount that assistive software otherwise reads from the label's
            // text.
            EXPECT_EQ(value->accessibleDescription(), caption);
            EXPECT_TRUE(value->accessibleName().isEmpty());
        }
        // The base currency has no row of its own.
        const std::string own = "lbl" + std::string(currencyAt(c.base).code);
        // A row for the base would only repeat the keyed amount. The lookup by name also catches a
        // label that was created but left out of the row order.
        EXPECT_EQ(panel.findChild<QLabel*>(QString::fromStdString(own)), nullptr);
    }
}

// Tops follow from the row: JPY is row 18, so its value is at 360 x 18 = 6480 and its flag 60
// higher at 6420. FFR is the first row on the euro panel and the second on the mark panel, which
// moves its caption from 60 to 420. Some entries are exceptions that a common formula would lose,
// such as the 1355 width of lblITL or the 3420 left of captionEUR on the mark panel.
TEST(ConversionPanel, LayoutFollowsTheTwips) {
    struct Case {
        int base;
        const char* control;
        int left, top, width, height;
    } cases[] = {
        {EUR, "lblFFR", 2040, 0, 1335, 315},        {EUR, "lblITL", 2040, 1800, 1355, 315},
        {FFR, "lblJPY", 2040, 6480, 1335, 315},     {EUR, "captionFFR", 3480, 60, 1575, 255},
        {DEM, "captionFFR", 3480, 420, 1575, 255},  {FFR, "captionEUR", 3480, 60, 1575, 255},
        {DEM, "captionEUR", 3420, 60, 1515, 255},   {USD, "captionEUR", 3480, 60, 1515, 255},
        {DEM, "captionUSD", 3480, 780, 1515, 255},  {EUR, "flagFFR", 5040, -60, 480, 480},
        {USD, "flagJPY", 5040, 6420, 480, 480},     {USD, "countryJPY", 5640, 6540, 1035, 255},
        {EUR, "flagBase", 780, 135, 480, 480},      {USD, "flagBase", 780, 120, 480, 480},
        {FFR, "Label39", 240, 720, 1515, 1455},     {FFR, "Number(7)", 240, 2580, 435, 435},
        {FFR, "Number(9)", 1320, 2580, 435, 435},   {FFR, "Number(5)", 780, 3120, 435, 435},
        {FFR, "Number(1)", 240, 3660, 435, 435},    {FFR, "Number(0)", 240, 4200, 435, 435},
        {FFR, "Cancel", 780, 4200, 435, 435},       {FFR, "Decimal", 1320, 4200, 435, 435},
        {DEM, "Label40", 240, 4680, 1515, 195},     {DEM, "Readout", 240, 4860, 1575, 375},
        {DEM, "cmdImprimer", 420, 5520, 1215, 375}, {DEM, "cmdQuitter", 420, 6240, 1215, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " on base " + std::to_string(c.base));
        OpenPanel open(c.base);
        // Looked up as a plain widget, because the table mixes labels and buttons.
        QWidget* control = child(*open.window, c.control);
        ASSERT_NE(control, nullptr);
        // twipsRect converts the whole rectangle, so the expected pixels are rounded in the same
        // place as the rest of the layout.
        EXPECT_EQ(control->geometry(), twipsRect(c.left, c.top, c.width, c.height));
    }
}

TEST(ConversionPanel, FixedWindowWithTheStylesOfItsDesign) {
    for (const PanelName& p : AllPanels) {
        SCOPED_TRACE(p.name);
        OpenPanel open(p.base);
        ConversionPanel& panel = *open.window;
        EXPECT_EQ(panel.size(), QSize(451, 460));  // 6765 x 6900 twips
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
        // The window has a title but no system menu and no close, minimise or maximise button, so
        // Quitter is the way out that the panel itself offers.
        const Qt::WindowFlags flags = panel.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(panel.windowIcon().isNull());

        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->palette().color(QPalette::WindowText),
                  QColor(0, 255, 0));
        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->palette().color(QPalette::Window),
                  QColor(0, 0, 0));
        // Qt paints a child widget's own Window colour when this is set. Without it the black of
        // the palette would be stored but not filled in behind the green digits.
        EXPECT_TRUE(test::child<QLabel>(panel, "Readout")->autoFillBackground());
        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->font(), uiFont(12));
        // The mask leaves the vertical part of the alignment out of the comparison, so only left,
        // right or centre is checked.
        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
        EXPECT_NE(test::child<QLabel>(panel, "Readout")->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(test::child<QLabel>(panel, "Label40")->palette().color(QPalette::Window),
                  QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(test::child<QLabel>(panel, "Label40")->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(test::child<QLabel>(panel, "Label39")->font(), uiFont(9.75));
        EXPECT_TRUE(test::child<QLabel>(panel, "Label39")->wordWrap());
        EXPECT_EQ(test::child<QLabel>(panel, "Label39")->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        for (QLabel* value : rowLabels(panel, "lbl")) {
            EXPECT_EQ(value->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            EXPECT_NE(value->frameShape(), QFrame::NoFrame);
        }
        // Captions are plain text beside the framed values, so the frame tells the two columns
        // apart.
        for (QLabel* caption : rowLabels(panel, "caption"))
            EXPECT_EQ(caption->frameShape(), QFrame::NoFrame);
        for (QPushButton* b :
             {test::child<QPushButton>(panel, "Number(0)"),
              test::child<QPushButton>(panel, "Cancel"), test::child<QPushButton>(panel, "Decimal"),
              test::child<QPushButton>(panel, "cmdQuitter")})
            EXPECT_EQ(b->font(), defaultFont());
        EXPECT_EQ(rowLabels(panel, "lbl")[0]->font(), defaultFont());
        EXPECT_EQ(test::child<QPushButton>(panel, "Number(8)")->text(), QStringLiteral("8"));
        EXPECT_EQ(test::child<QPushButton>(panel, "Cancel")->text(), QStringLiteral("C"));
        // The accessible name is compared with the plain word, so a mark for the access key in the
        // button's text must not show up in it.
        EXPECT_EQ(test::accessibleName(test::child<QPushButton>(panel, "cmdImprimer")),
                  QStringLiteral("Imprimer"));
        EXPECT_EQ(test::accessibleName(test::child<QPushButton>(panel, "cmdQuitter")),
                  QStringLiteral("Quitter"));
    }
}

// The position comes from the screen that the context reports, halved with integer division: on
// 1000 x 700 the panel is at (1000 - 451) / 2 = 274 and (700 - 460) / 2 = 120. On 640 x 480 it
// still fits, at 94 and 10.
TEST(ConversionPanel, OpensCentredWhateverTheScreenAllFourAtTheSamePlace) {
    for (const QSize screen : {QSize(1000, 700), QSize(1920, 1080), QSize(640, 480)}) {
        for (const PanelName& p : AllPanels) {
            SCOPED_TRACE(std::string(p.name) + " on " + std::to_string(screen.width()));
            // OpenPanel is not used here because it opens the panel in its constructor, and the
            // screen size has to be set before that.
            test::TestContext t;
            t.folder.write(test::ratesFileWith({{FFR, "6.5"}, {DEM, "0.0195"}}));
            t.screen.screenSize = screen;
            test::RecordingNavigator navigator;
            ConversionPanel panel(p.base, t.context, navigator);
            EXPECT_EQ(panel.frameGeometry().topLeft(),
                      QPoint((screen.width() - 451) / 2, (screen.height() - 460) / 2));
        }
    }
}

TEST(ConversionPanel, QuitterHoldsTheFocusThenTabFollowsTheKeys) {
    OpenPanel open(FFR);
    ConversionPanel& panel = *open.window;
    // Before the window is shown, focusWidget() names the child that will receive the focus once
    // the window is active.
    EXPECT_EQ(panel.focusWidget(), test::child<QPushButton>(panel, "cmdQuitter"));
    panel.show();
    test::activate(panel);
    ASSERT_EQ(QApplication::focusWidget(), test::child<QPushButton>(panel, "cmdQuitter"));

    // The chain has fourteen buttons, so fourteen Tabs lead back to Quitter. Seeing it twice in
    // the list proves that the chain is closed and has no further stop.
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 14; ++i) {
        // The key goes to whichever button has the focus at that moment, so each turn starts from
        // where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{"cmdQuitter", "cmdImprimer", "Number(0)", "Number(1)", "Number(2)",
                           "Number(3)", "Number(4)", "Number(5)", "Number(6)", "Number(7)",
                           "Number(8)", "Number(9)", "Cancel", "Decimal", "cmdQuitter"}));
}

TEST(ConversionPanel, QuitterClosesThePanelThenShowsTheMainWindow) {
    OpenPanel open(DEM);
    // Turned on again because OpenPanel switches it off; this test needs the panel to be deleted
    // as it is in the program.
    open.window->setAttribute(Qt::WA_DeleteOnClose);  // as the navigator does
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    ASSERT_FALSE(open.window.isNull());  // deletion waits until the handler has returned
    EXPECT_FALSE(open.window->isVisible());
    // The panel object still exists at this point, so the timer has to be stopped by the closing
    // itself. Otherwise a closed panel could go on computing until its deletion.
    EXPECT_FALSE(test::child<QTimer>(*open.window, "Timer1")->isActive());
    // Checked last, because the panel can no longer be used once it is deleted.
    EXPECT_TRUE(open.closed());
}

TEST(ConversionPanel, ReopeningStartsFromZeroWithTheRatesReadAnew) {
    // Both openings share this context, so rates or an amount left over from the first panel would
    // show up in the second.
    test::TestContext t;
    t.folder.write(test::ratesFileWith({{FFR, "6.5"}, {DEM, "0.0195"}}));
    test::RecordingNavigator navigator;
    {
        // The inner block destroys the first panel before the file changes, so the two panels are
        // not alive together.
        ConversionPanel first(EUR, t.context, navigator);
        first.show();
        keys(first, "3,5");
        first.onTimer1Tick();
        // Row 0 of the euro panel is the franc: 3.5 x 6.5 = 22.75.
        EXPECT_EQ(rowLabels(first, "lbl")[0]->text(), QStringLiteral("22,75"));
        test::click(first, "cmdQuitter");
    }
    // The new franc rate tells the two readings apart: for the amount 1, the old file would give
    // 6,5 and the new one gives 7.
    t.folder.write(test::ratesFileWith({{FFR, "7"}, {DEM, "0.0195"}}));
    ConversionPanel again(EUR, t.context, navigator);
    again.show();
    EXPECT_EQ(test::child<QLabel>(again, "Readout")->text(), QStringLiteral("0,"));
    again.onTimer1Tick();
    EXPECT_EQ(rowLabels(again, "lbl")[0]->text(), QStringLiteral("0"));
    keys(again, "1");
    again.onTimer1Tick();
    EXPECT_EQ(rowLabels(again, "lbl")[0]->text(), QStringLiteral("7"));
}

// The value labels' texts, in the panel's row order, as found by their names.
std::vector<QString> rowTexts(ConversionPanel& panel, int base) {
    // Read through the valueLabel name of the currency table, which ties the names in that table
    // to the labels the panel creates.
    std::vector<QString> texts;
    for (int position : panelRowOrder(base))
        texts.push_back(child<QLabel>(panel, currencyAt(position).valueLabel)->text());
    return texts;
}

// A key draws the rows it changes at once, in the window's paint that draws the readout, each
// row once; the tick after it finds nothing to draw. A second panel, given the same keys and a
// tick, shows what the rows must read.
TEST(ConversionPanel, AKeyDrawsItsRowsInThePaintOfTheReadoutAndTheTickAfterItDrawsNothing) {
    // "," after "5" leaves the readout as it is: nothing is drawn.
    const char* const steps[] = {"1", "5", ",", "2", "C", "0", "7"};
    // For each step the test keeps the texts from before, presses the key on both panels and ticks
    // the reference alone. It then compares the rows, lets the pending paints run and looks at
    // which labels were drawn. A last tick on the panel itself must draw nothing.
    for (const PanelName& p : AllPanels) {
        SCOPED_TRACE(p.name);
        OpenPanel open(p.base);
        OpenPanel reference(p.base);
        ConversionPanel& panel = *open.window;
        panel.show();
        reference.window->show();
        // Both panels take their first tick before the log starts, so filling the rows with zero
        // is not counted as the work of a key.
        panel.onTimer1Tick();
        reference.window->onTimer1Tick();
        QLabel* readout = child<QLabel>(panel, "Readout");
        test::PaintLog log(panel);
        // The first drawing of the window has to be over before the steps begin, or its paints
        // would be mixed with those of the first key.
        ASSERT_TRUE(log.settle()) << "the panel is never drawn";
        for (const char* step : steps) {
            SCOPED_TRACE(step);
            const std::vector<QString> rowsBefore = rowTexts(panel, p.base);
            const QString readoutBefore = readout->text();
            // Cleared just before the key, so the log holds the paints of this step alone.
            log.clear();
            keys(panel, step);
            keys(*reference.window, step);
            // The tick is given to the reference only. The panel under test must already show the
            // same rows without one.
            reference.window->onTimer1Tick();
            // Before the event loop turns again, and before any tick.
            const std::vector<QString> rows = rowTexts(panel, p.base);
            EXPECT_EQ(rows, rowTexts(*reference.window, p.base));

            ASSERT_TRUE(log.settle());
            const std::vector<int> readoutPaints = log.paintsOf("Readout");
            // The readout is painted once when its text changed and not at all when it did not, as
            // after the "," step.
            EXPECT_EQ(readoutPaints.size(), readout->text() == readoutBefore ? 0U : 1U);
            const std::array<int, RateCount> order = panelRowOrder(p.base);
            for (std::size_t k = 0; k < order.size(); ++k) {
                const std::string_view name = currencyAt(order[k]).valueLabel;
                SCOPED_TRACE(name);
                // An unchanged row must stay undrawn even if the readout changed.
                if (rows[k] == rowsBefore[k]) {
                    EXPECT_TRUE(log.paintsOf(name).empty());
                } else {
                    // Equal lists mean the same paints and the same number of them: the row was
                    // drawn together with the readout and not a second time.
                    EXPECT_EQ(log.paintsOf(name), readoutPaints);
                }
            }

            // This time the tick runs on the panel under test. The key has already brought the
            // rows up to date, so the tick may compute but has no text to change.
            log.clear();
            panel.onTimer1Tick();
            ASSERT_TRUE(log.settle());
            EXPECT_EQ(rowTexts(panel, p.base), rows);
            EXPECT_TRUE(log.paintsOf("Readout").empty());
            for (int position : order) {
                const std::string_view name = currencyAt(position).valueLabel;
                EXPECT_TRUE(log.paintsOf(name).empty()) << name << " drawn by the tick";
            }
        }
    }
}

TEST(ConversionPanel, RowsAreComputedOnEveryTickEvenWhileHidden) {
    OpenPanel open(EUR);
    ConversionPanel& panel = *open.window;
    panel.show();
    keys(panel, "2");
    panel.onTimer1Tick();
    EXPECT_EQ(rowLabels(panel, "lbl")[0]->text(), QStringLiteral("13"));
    panel.hide();
    // The rate is changed behind the panel's back and no key is pressed, so the tick alone has to
    // notice it: 2 x 8 = 16 in place of 2 x 6.5 = 13.
    open.t.context.rateStore.set(FFR, 8.0);
    panel.onTimer1Tick();
    EXPECT_EQ(rowLabels(panel, "lbl")[0]->text(), QStringLiteral("16"));
}

// What the sheet makes of the rows is checked with the sheet itself (PrintSheetTest).
TEST(ConversionPanel, ImprimerHandsTheFiguresToTheSheetAndComesBackUnchanged) {
    struct Case {
        int base;
        Opener openerId;
    } cases[] = {
        {EUR, Opener::Euro}, {FFR, Opener::Franc}, {USD, Opener::Etats}, {DEM, Opener::Allem}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        OpenPanel open(c.base);
        ConversionPanel& panel = *open.window;
        panel.show();
        keys(panel, "12,5");
        panel.onTimer1Tick();
        // Kept before the click, as the texts are needed twice: to compare with the request, and
        // to see that they are the same after the return.
        QStringList shown;
        for (QLabel* value : rowLabels(panel, "lbl")) shown << value->text();

        test::click(panel, "cmdImprimer");
        const PrintRequest& request = open.t.context.printRequest;
        EXPECT_EQ(request.openerId, c.openerId);
        for (int row = 0; row < RateCount; ++row) {
            SCOPED_TRACE(row + 1);
            // The request takes the texts in the panel's row order, so request row 0 is the franc
            // on the euro panel and the euro on the others.
            EXPECT_EQ(QString::fromStdString(request.valueTexts[static_cast<std::size_t>(row)]),
                      shown[row]);
            // Two empty texts would also be equal, so the rows are required to hold something.
            EXPECT_FALSE(shown[row].isEmpty());
        }
        // The panel is hidden and not closed, which is why its readout and rows are still there
        // when the sheet brings it back.
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"openPrintSheet"});
        EXPECT_EQ(open.navigator.opener, &panel);

        // The sheet brings the panel back: nothing runs again, the entry goes on.
        open.navigator.showOpener();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(), QStringLiteral("12,5"));
        panel.onTimer1Tick();
        for (int row = 0; row < RateCount; ++row)
            EXPECT_EQ(rowLabels(panel, "lbl")[static_cast<std::size_t>(row)]->text(), shown[row]);
        // A further digit is added to the old amount, giving 12,50. Had the return started a new
        // entry, the readout would be "0," here.
        keys(panel, "0");
        EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(), QStringLiteral("12,50"));
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

// After a typed key Return clicks nothing until the user moves the focus. The window coming back
// to the front, or a popup closing over it, gives the focused command its focus back without the
// user moving it: Return still clicks nothing.
TEST(ConversionPanel, TheFocusComingBackIsNoMoveForEnter) {
    QWidget other;  // another program's window, say
    struct Case {
        const char* name;
        // A std::function is needed because the first case captures the other window, which a
        // plain function pointer cannot do.
        std::function<void(ConversionPanel&)> meanwhile;
    };
    const Case cases[] = {
        {"another window active, then the panel again",
         [&other](ConversionPanel& panel) {
             other.show();
             test::activate(other);
             test::activate(panel);
         }},
        {"a popup opened and closed",
         [](ConversionPanel& panel) {
             QMenu menu(&panel);
             menu.addAction(QStringLiteral("Copier"));
             menu.popup(panel.mapToGlobal(QPoint(10, 10)));
             // A failed ASSERT leaves this lambda and not the test, but the failure is still
             // recorded.
             ASSERT_EQ(QApplication::activePopupWidget(), &menu);
             menu.close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanel open(FFR);
        ConversionPanel& panel = *open.window;
        panel.show();
        test::activate(panel);
        auto* quitter = child<QPushButton>(panel, "cmdQuitter");
        // Quitter has the focus from the opening, which makes a wrong click visible: Return would
        // close the panel and record "showMain".
        ASSERT_EQ(QApplication::focusWidget(), quitter);
        test::type(panel, Qt::Key_7);
        c.meanwhile(panel);
        // The focus must really be back on Quitter, or the silence of Return below would prove
        // nothing.
        ASSERT_EQ(QApplication::focusWidget(), quitter);
        test::type(panel, Qt::Key_Return);
        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{});
        EXPECT_EQ(child<QLabel>(panel, "Readout")->text(), QStringLiteral("7,"));
        // Hidden again so that the other window does not stand in the way when the next case
        // activates its own panel.
        other.hide();
    }
}

// Return and the keypad's Enter click a focused command; on a focused key of the keypad they do
// nothing, so an amount keyed with the mouse is not keyed again by Enter. No button is a default
// that Enter would reach from elsewhere. Space clicks any focused button.
TEST(ConversionPanel, EnterClicksAFocusedCommandAndNoKey) {
    // The two Enter keys have different Qt codes, and the one on the keypad also carries the
    // keypad modifier, so each needs a run of its own.
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enters[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                  {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    // The readout is "100," for every target. On Cancel this shows that Enter did not clear the
    // amount, on Number(0) that it did not add a digit.
    struct Target {
        const char* button;
        const char* readout;
        std::vector<std::string> calls;
    } targets[] = {{"Number(0)", "100,", {}},
                   {"Decimal", "100,", {}},
                   {"Cancel", "100,", {}},
                   {"cmdImprimer", "100,", {"openPrintSheet"}},
                   {"cmdQuitter", "100,", {"showMain"}}};
    for (const Key& k : enters) {
        for (const Target& c : targets) {
            SCOPED_TRACE(std::string(k.name) + " on " + c.button);
            OpenPanel open(FFR);
            ConversionPanel& panel = *open.window;
            panel.show();
            test::activate(panel);
            // Clicked with the mouse, which leaves the focus on the 0.
            keys(panel, "1 0 0");
            auto* target = child<QPushButton>(panel, c.button);
            // This stands for the user moving the focus, after which Enter may click a command.
            // The amount was keyed with the mouse, so no typed key holds Enter back.
            target->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), target);
            test::type(panel, k.key, k.modifiers);
            EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(), QLatin1String(c.readout));
            EXPECT_EQ(open.navigator.calls, c.calls);
        }
    }
    OpenPanel open(EUR);
    ConversionPanel& panel = *open.window;
    panel.show();
    test::activate(panel);
    keys(panel, "1 0 0");
    // The mouse left the focus on the 0, so Space clicks it once more and 100 becomes 1000.
    test::type(panel, Qt::Key_Space);
    EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(), QStringLiteral("1000,"))
        << "Space clicks the focused 0";
    // Qt turns autoDefault on by itself for push buttons inside a dialog, and Enter could then
    // click one that does not have the focus. Each button is checked, so a newly added one is
    // covered too.
    for (QPushButton* b : panel.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
}

// Each typed key of the keypad clicks its on-screen key, and that one only, whatever button has
// the focus, on every panel and with either separator; the keys of the calculator alone click
// nothing here.
TEST(ConversionPanel, TypedKeysClickTheirKeysWhateverHasTheFocus) {
    // The keys that must click nothing are appended to those of the keypad, so both kinds go
    // through the same check in one run.
    std::vector<test::TypedKey> table = test::keypadKeys();
    const std::vector<test::TypedKey> others = test::keysOfNoKeypad();
    table.insert(table.end(), others.begin(), others.end());
    for (const PanelName& p : AllPanels) {
        for (const std::string sep : {",", "."}) {
            SCOPED_TRACE(std::string(p.name) + " " + sep);
            OpenPanel open(p.base, sep);
            ConversionPanel& panel = *open.window;
            panel.show();
            test::activate(panel);
            // The table is tried with the focus on each of these buttons: two commands, where a
            // key could set off the command, and two keys of the keypad, where it could click the
            // focused key instead of its own.
            test::expectTypedKeysClick(panel, table,
                                       {"cmdQuitter", "Number(7)", "cmdImprimer", "Decimal"});
            // A typed key that reached the focused command would have called the navigator.
            EXPECT_TRUE(open.navigator.calls.empty());
        }
    }
}

// A typed amount is the clicked amount: the decimal key writes the locale's separator from "," and
// "." alike, the rows follow, Escape clears, and the key clicked shows pressed for a moment.
TEST(ConversionPanel, TypedAmountsGiveTheTextsOfTheirClicksInBothSeparators) {
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // The four ways of typing 10,5 must give one result. The comma and the point both stand for
    // the decimal key, and the modifiers of the keypad and of Shift must not matter.
    const struct Case {
        const char* name;
        Keys keys;
    } cases[] = {
        {"main row, comma",
         {{Qt::Key_1, {}}, {Qt::Key_0, {}}, {Qt::Key_Comma, {}}, {Qt::Key_5, {}}}},
        {"main row, point",
         {{Qt::Key_1, {}}, {Qt::Key_0, {}}, {Qt::Key_Period, {}}, {Qt::Key_5, {}}}},
        {"numeric keypad",
         {{Qt::Key_1, Qt::KeypadModifier},
          {Qt::Key_0, Qt::KeypadModifier},
          {Qt::Key_Period, Qt::KeypadModifier},
          {Qt::Key_5, Qt::KeypadModifier}}},
        {"French main row, with Shift",
         {{Qt::Key_1, Qt::ShiftModifier},
          {Qt::Key_0, Qt::ShiftModifier},
          {Qt::Key_Comma, {}},
          {Qt::Key_5, Qt::ShiftModifier}}},
    };
    for (const std::string sep : {",", "."}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(sep + " " + c.name);
            OpenPanel open(FFR, sep);
            ConversionPanel& panel = *open.window;
            panel.show();
            test::activate(panel);
            for (const auto& [key, modifiers] : c.keys) test::type(panel, key, modifiers);
            EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(),
                      qs(test::withSeparator("10,5", sep)));
            // The franc panel divides by 6.5: 10.5 / 6.5 = 1.61538, shown as 1,6154.
            panel.onTimer1Tick();
            EXPECT_EQ(child<QLabel>(panel, "lblEUR")->text(),
                      qs(test::withSeparator("1,6154", sep)));
            // Typing clicks the on-screen keys without moving the focus, unlike a click with the
            // mouse.
            EXPECT_EQ(QApplication::focusWidget(), test::child<QPushButton>(panel, "cmdQuitter"))
                << "the focus stays";

            // Escape does the work of the C key, so the next digit starts a new amount and 7 reads
            // "7,".
            test::type(panel, Qt::Key_Escape);
            EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(),
                      qs(test::withSeparator("0,", sep)));
            test::type(panel, Qt::Key_7);
            // Checked straight after the key, while the button is still held down for show. The
            // wait that follows allows up to a second for it to come up again.
            EXPECT_TRUE(test::child<QPushButton>(panel, "Number(7)")->isDown())
                << "the key shows pressed";
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !test::child<QPushButton>(panel, "Number(7)")->isDown(); }, 1000));
            EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(),
                      qs(test::withSeparator("7,", sep)));
        }
    }
}

// Held down, Backspace goes on erasing, as in a text field, where a digit clicks once.
TEST(ConversionPanel, AHeldBackspaceGoesOnErasing) {
    OpenPanel open(FFR);
    ConversionPanel& panel = *open.window;
    panel.show();
    test::activate(panel);
    // Sent to the window handle, so that the keys take the path of real keyboard input through the
    // window and reach the focused button from there.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        QTest::keyClick(panel.windowHandle(), key);
    // Pressed without a release, because the repeats of a held key arrive between the two.
    QTest::keyPress(panel.windowHandle(), Qt::Key_Backspace);
    for (int i = 0; i < 2; ++i) {
        // The last argument marks the event as an auto-repeat. That flag is what separates a held
        // key from a key pressed again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QTest::keyRelease(panel.windowHandle(), Qt::Key_Backspace);
    // One press and two repeats erase three digits, so 1234 becomes 1.
    EXPECT_EQ(test::child<QLabel>(panel, "Readout")->text(), QStringLiteral("1,"));
}

// An access key clicks its button at once: the click has happened when the key press returns,
// before any timer could run.
TEST(ConversionPanel, AccessKeysClickAtOnce) {
    struct Case {
        Qt::Key letter;
        std::vector<std::string> calls;
    } cases[] = {{Qt::Key_I, {"openPrintSheet"}}, {Qt::Key_Q, {"showMain"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front());
        OpenPanel open(USD);
        ConversionPanel& panel = *open.window;
        panel.show();
        test::activate(panel);
        // Press and release are sent apart, so the calls can be checked while the key is still
        // down. For Q the panel has closed by then, and it can still take the release because
        // OpenPanel keeps it from being deleted.
        QTest::keyPress(&panel, c.letter, Qt::AltModifier);
        EXPECT_EQ(open.navigator.calls, c.calls);
        QTest::keyRelease(&panel, c.letter, Qt::AltModifier);
        EXPECT_EQ(open.navigator.calls, c.calls) << "one click for one key";
    }
}

}  // namespace
}  // namespace quorvel
