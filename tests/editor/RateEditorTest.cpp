// The rate editor window: layout, opening, selection, keying, save, quit and print hand-off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "editor/RateEditor.h"
#include "support/BySeparator.h"
#include "support/FakeServices.h"
#include "support/NestingDialogs.h"
#include "support/OpenWindow.h"
#include "support/RateLabelCaption.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "ui/Fonts.h"
#include "ui/QtDialogs.h"

namespace quorvel {
namespace {

using test::RecordedBox;

using test::keys;

// The same rates as one line of comma-separated fields: it loads like the line form, and any
// save would rewrite it in the line form, so unchanged bytes prove that nothing was written.
std::string ratesOnOneLine() {
    std::string bytes = test::ratesFileWith({{FFR, "6.5"}});
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.compare(i, 2, "\r\n") == 0) {
            line += ',';
            ++i;
        } else {
            line += bytes[i];
        }
    }
    line.back() = '\n';
    return line;
}

void select(RateEditor& editor, int row) { test::click(editor, "Option" + std::to_string(row)); }

void save(RateEditor& editor) { test::click(editor, "cmdEnregistrer"); }

// Row n's controls (n = 1..19, FFR .. JPY), by their names: the option button, the rate label,
// and the caption, flag and country Label n, Image n and Label 19 + n.
QRadioButton* option(RateEditor& editor, int row) {
    return test::child<QRadioButton>(editor, "Option" + std::to_string(row));
}
RateLabel* rateLabel(RateEditor& editor, int row) {
    return test::child<RateLabel>(editor, currencyAt(row).valueLabel);
}
QLabel* caption(RateEditor& editor, int row) {
    return test::child<QLabel>(editor, "Label" + std::to_string(row));
}
QLabel* flag(RateEditor& editor, int row) {
    return test::child<QLabel>(editor, "Image" + std::to_string(row));
}
QLabel* country(RateEditor& editor, int row) {
    return test::child<QLabel>(editor, "Label" + std::to_string(RateCount + row));
}

QString text(RateEditor& editor, int row) { return rateLabel(editor, row)->text(); }

QColor textColour(RateEditor& editor, int row) {
    return rateLabel(editor, row)->palette().color(QPalette::WindowText);
}

// A rates file of nineteen lines, CR LF after every one.
std::string crlfLines(const std::array<const char*, RateCount>& lines) {
    std::string bytes;
    for (const char* line : lines) bytes += std::string(line) + "\r\n";
    return bytes;
}

const RecordedBox QuitQuestion{RecordedBox::Question, "     Enregistrer avant de quitter ?",
                               "ATTENTION"};

// An editor opened as the navigator opens it, over a folder holding `rates` (none when empty).
struct OpenEditor : test::OpenWindow<RateEditor> {
    explicit OpenEditor(const std::string& sep = ",",
                        const std::string& rates = test::ratesFileWith({{FFR, "6.5"}}))
        : OpenWindow(sep, rates) {
        open();
    }
};

class RateEditorBySeparator : public test::BySeparator {};

TEST_P(RateEditorBySeparator, OpensWithTheFileRatesWrittenWithAPoint) {
    OpenEditor open(sep());
    RateEditor& editor = *open.window;
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    // The locale's text of 6.5 has its comma turned back into a point.
    EXPECT_EQ(text(editor, 1), QStringLiteral("6.5"));
    EXPECT_EQ(text(editor, 3), QStringLiteral("0.0195583"));
    EXPECT_EQ(text(editor, 19), QStringLiteral("1.3373"));
    EXPECT_EQ(test::child<QPushButton>(editor, "Decimal")->text(), QString::fromStdString(sep()));
    EXPECT_EQ(test::child<QLabel>(editor, "Readout")->text(), QString::fromStdString("0" + sep()));
    EXPECT_FALSE(test::child<QLabel>(editor, "Readout")->isVisible());

    for (int row = 1; row <= RateCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(option(editor, row)->isChecked());
        EXPECT_EQ(textColour(editor, row), QColor(0, 0, 0));
    }
    EXPECT_EQ(editor.state().selectedRow(), std::nullopt);
    EXPECT_EQ(editor.state().RatesModified, 0);
}

TEST_P(RateEditorBySeparator, KeyedRatesShowAndSaveWithAPoint) {
    OpenEditor open(sep());
    RateEditor& editor = *open.window;
    select(editor, 1);
    keys(editor, "6,557");
    EXPECT_EQ(text(editor, 1), QStringLiteral("6.557"));
    EXPECT_EQ(test::child<QLabel>(editor, "Readout")->text(),
              QString::fromStdString("6" + sep() + "557"));
    select(editor, 2);
    keys(editor, "53");
    save(editor);
    EXPECT_EQ(text(editor, 2), QStringLiteral("53."));
    const std::string saved = open.t.folder.read();
    EXPECT_EQ(saved,
              crlfLines({"6.557", "53.", "0.0195583", "40.3399", "0.0220371", "1.93627", "0.074501",
                         "0.787564", "0.7111", "3.4075", "1.66386", "2.00482", "0.016168",
                         "0.094696", "0.08855", "0.0594573", "0.137603", "1.8004", "1.3373"}));
}

// Typed, the same rate: the decimal key from "," or "." writes the locale's separator, and the
// label its point.
TEST_P(RateEditorBySeparator, TypedRatesShowAndSaveAsClickedOnes) {
    for (const Qt::Key mark : {Qt::Key_Comma, Qt::Key_Period}) {
        OpenEditor open(GetParam());
        RateEditor& editor = *open.window;
        test::activate(editor);
        select(editor, 1);
        for (const Qt::Key key : {Qt::Key_6, mark, Qt::Key_5, Qt::Key_5}) test::type(editor, key);
        test::type(editor, Qt::Key_7, Qt::KeypadModifier);
        EXPECT_EQ(text(editor, 1), QStringLiteral("6.557"));
        EXPECT_EQ(test::child<QLabel>(editor, "Readout")->text(),
                  QString::fromStdString("6" + GetParam() + "557"));
        EXPECT_EQ(editor.state().RatesModified, 1);
        // Escape is C: the row shows its stored rate again.
        test::type(editor, Qt::Key_Escape);
        EXPECT_EQ(text(editor, 1), QStringLiteral("6.5"));
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, RateEditorBySeparator, test::separators(),
                         test::separatorName);

TEST(RateEditor, LayoutFollowsTheTwips) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    EXPECT_EQ(editor.objectName(), QStringLiteral("frmMiseajour"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Modification des taux de change"));
    EXPECT_EQ(editor.size(), QSize(431, 460));
    // The window is white where nothing stands (below the emblem, left of the rows), and the
    // rate labels keep the default face colour.
    const QImage shown = editor.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 200)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::white));
    const QPoint insideFfr = rateLabel(editor, 1)->geometry().topLeft() + QPoint(3, 3);
    EXPECT_EQ(QColor(shown.pixel(insideFfr)), QApplication::palette().color(QPalette::Window));

    struct Case {
        const char* name;
        QRect pixels;
    } cases[] = {
        {"Option1", QRect(124, 4, 13, 17)},
        {"Option10", QRect(124, 220, 13, 17)},
        // From row 11 on the option buttons sit 60 twips higher in their rows.
        {"Option11", QRect(124, 240, 13, 17)},
        {"Option19", QRect(124, 432, 13, 17)},
        {"lblFFR", QRect(144, 0, 49, 21)},
        {"lblDKK", QRect(144, 144, 49, 21)},
        {"lblJPY", QRect(144, 432, 49, 21)},
        {"Label1", QRect(200, 4, 105, 17)},
        {"Label2", QRect(200, 28, 101, 17)},
        {"Image1", QRect(304, -4, 32, 32)},
        {"Image19", QRect(304, 428, 32, 32)},
        {"Label38", QRect(344, 436, 69, 17)},
        {"Image20", QRect(48, 4, 32, 32)},
        {"Label39", QRect(12, 44, 101, 97)},
        {"Number(7)", QRect(12, 168, 29, 29)},
        {"Number(9)", QRect(84, 168, 29, 29)},
        {"Number(5)", QRect(48, 204, 29, 29)},
        {"Number(1)", QRect(12, 240, 29, 29)},
        {"Number(0)", QRect(12, 276, 29, 29)},
        {"Cancel", QRect(48, 276, 29, 29)},
        {"Decimal", QRect(84, 276, 29, 29)},
        {"cmdImprimer", QRect(24, 328, 81, 25)},
        {"cmdEnregistrer", QRect(24, 368, 81, 25)},
        {"cmdQuitter", QRect(24, 408, 81, 25)},
        {"Readout", QRect(4, 432, 121, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::child(editor, c.name)->geometry(), c.pixels);
    }
}

TEST(RateEditor, CaptionsAndTextsAsDesigned) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    EXPECT_EQ(test::child<QLabel>(editor, "Label39")->text(),
              QStringLiteral("Modification  et enregistrement de la valeur des autres monnaies "
                             "par rapport à l'EURO."));
    EXPECT_TRUE(test::child<QLabel>(editor, "Label39")->wordWrap());
    // The explanation alone is in the 9.75 pt face; every other text is in the default one.
    EXPECT_EQ(test::child<QLabel>(editor, "Label39")->font().pixelSize(), uiFont(9.75).pixelSize());
    EXPECT_GT(test::child<QLabel>(editor, "Label39")->font().pixelSize(),
              test::child<QPushButton>(editor, "cmdQuitter")->font().pixelSize());
    EXPECT_TRUE(test::child<QLabel>(editor, "Label39")->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(test::child<QPushButton>(editor, "cmdImprimer")->text(), QStringLiteral("&Imprimer"));
    EXPECT_EQ(test::child<QPushButton>(editor, "cmdEnregistrer")->text(),
              QStringLiteral("&Enregistrer"));
    EXPECT_EQ(test::child<QPushButton>(editor, "cmdQuitter")->text(), QStringLiteral("&Quitter"));
    EXPECT_EQ(test::child<QPushButton>(editor, "Cancel")->text(), QStringLiteral("C"));
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(test::child<QPushButton>(editor, "Number(" + std::to_string(d) + ")")->text(),
                  QString::number(d));

    struct Row {
        int row;
        const char* label;
        const char* caption;
        const char* country;
    } rows[] = {
        {1, "lblFFR", "FFR - Franc", "France"},
        {7, "lblDKK", "100 DKK - Couronne", "Danemark"},
        {13, "lblCHF", "100 CHF - Franc ch", "Suisse"},
        {18, "lblCAD", "CAD - Dollar Canad.", "Canada"},
        {19, "lblJPY", "100 JPY - Yen", "Japon"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const RateLabel* rate = test::child<RateLabel>(editor, r.label);
        EXPECT_EQ(rate, rateLabel(editor, r.row)) << "the row's rate label";
        EXPECT_TRUE(rate->alignment() & Qt::AlignRight);
        EXPECT_NE(rate->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(rate->accessibleDescription(), QString::fromUtf8(r.caption));
        EXPECT_EQ(caption(editor, r.row)->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(country(editor, r.row)->text(), QString::fromUtf8(r.country));
        EXPECT_EQ(flag(editor, r.row)->accessibleName(), QString::fromUtf8(r.country));
        EXPECT_FALSE(flag(editor, r.row)->pixmap().isNull());
        EXPECT_TRUE(option(editor, r.row)->text().isEmpty());
        EXPECT_EQ(option(editor, r.row)->accessibleName(), QString::fromUtf8(r.caption));
    }
    EXPECT_FALSE(test::child<QLabel>(editor, "Image20")->pixmap().isNull());
}

TEST(RateEditor, QuitterHoldsTheFocusAndTheFocusChainFollowsTheDesignOrder) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    EXPECT_EQ(editor.focusWidget(), test::child<QPushButton>(editor, "cmdQuitter"));

    QStringList expected{"cmdQuitter", "cmdEnregistrer", "cmdImprimer"};
    for (int d = 0; d <= 9; ++d) expected << QStringLiteral("Number(%1)").arg(d);
    for (int row = 1; row <= RateCount; ++row) expected << QStringLiteral("Option%1").arg(row);
    expected << "Cancel"
             << "Decimal";
    QStringList chain;
    QWidget* widget = test::child<QPushButton>(editor, "cmdQuitter");
    do {
        if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != test::child<QPushButton>(editor, "cmdQuitter"));
    EXPECT_EQ(chain, expected);
}

TEST(RateEditor, TabVisitsTheOptionButtonsAsOneGroup) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    test::activate(editor);
    ASSERT_EQ(QApplication::focusWidget(), test::child<QPushButton>(editor, "cmdQuitter"));
    auto tabs = [](int count) {
        QStringList order;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        return order;
    };
    QStringList expected{"cmdEnregistrer", "cmdImprimer"};
    for (int d = 0; d <= 9; ++d) expected << QStringLiteral("Number(%1)").arg(d);
    expected << "Option1"
             << "Cancel"
             << "Decimal"
             << "cmdQuitter";
    EXPECT_EQ(tabs(16), expected);

    // With a row selected, Tab enters the group at that row.
    select(editor, 7);
    test::child<QPushButton>(editor, "cmdQuitter")->setFocus();
    expected[12] = QStringLiteral("Option7");
    EXPECT_EQ(tabs(16), expected);
}

TEST(RateEditor, OpensCentredOnTheScreen) {
    test::TestContext t;
    t.screen.screenSize = QSize(1000, 700);
    test::RecordingNavigator navigator;
    RateEditor editor(t.context, navigator);
    EXPECT_EQ(editor.pos(), QPoint((1000 - 431) / 2, (700 - 460) / 2));
}

TEST(RateEditor, MissingRatesFileGivesTwentyReportsAndTheEditorStillOpens) {
    test::TestContext t;
    test::RecordingNavigator navigator;
    // What the store held before stays, and so shows; entries never read show empty.
    t.context.rateStore.set(1, 6.5);
    t.context.rateStore.set(2, SavedText{"53."});
    RateEditor editor(t.context, navigator);

    std::vector<int> expected{53};
    expected.insert(expected.end(), 19, 52);
    EXPECT_EQ(t.dialogs.errorNumbers(), expected);
    EXPECT_EQ(t.dialogs.boxes.front(),
              (RecordedBox{RecordedBox::Error, "Erreur numéro 53 .", "Erreur"}));
    EXPECT_EQ(text(editor, 1), QStringLiteral("6.5"));
    EXPECT_EQ(text(editor, 2), QStringLiteral("53."));
    for (int row = 3; row <= RateCount; ++row) EXPECT_TRUE(text(editor, row).isEmpty()) << row;
    EXPECT_TRUE(navigator.calls.empty());

    // The window works all the same.
    editor.show();
    select(editor, 4);
    keys(editor, "12");
    EXPECT_EQ(text(editor, 4), QStringLiteral("12."));
}

TEST(RateEditor, SelectingARowColoursOnlyItsLabelRed) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    select(editor, 3);
    keys(editor, "5");
    EXPECT_EQ(textColour(editor, 3), QColor(255, 0, 0));
    select(editor, 7);
    EXPECT_TRUE(option(editor, 7)->isChecked());
    EXPECT_FALSE(option(editor, 3)->isChecked());
    for (int row = 1; row <= RateCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(textColour(editor, row), row == 7 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    // The row left keeps its keyed text; the selected one keeps its own until a digit.
    EXPECT_EQ(text(editor, 3), QStringLiteral("5."));
    EXPECT_EQ(text(editor, 7), QStringLiteral("0.074501"));
    keys(editor, "8");
    EXPECT_EQ(text(editor, 7), QStringLiteral("8."));
}

TEST(RateEditor, CShowsTheStoredValueOfTheSelectedRowAgain) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    select(editor, 1);
    keys(editor, "78C");
    EXPECT_EQ(text(editor, 1), QStringLiteral("6.5"));
    EXPECT_EQ(test::child<QLabel>(editor, "Readout")->text(), QStringLiteral("0,"));
    keys(editor, "78");
    save(editor);
    keys(editor, "9");
    EXPECT_EQ(text(editor, 1), QStringLiteral("789."));
    keys(editor, "C");
    EXPECT_EQ(text(editor, 1), QStringLiteral("78."));
}

TEST(RateEditor, QuittingWithoutKeyingAsksNothingAndWritesNothing) {
    // Selecting, the decimal key and C are not keying.
    OpenEditor open(",", ratesOnOneLine());
    select(*open.window, 2);
    keys(*open.window, ",C");
    test::click(*open.window, "cmdQuitter");
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    EXPECT_EQ(open.t.folder.read(), ratesOnOneLine());
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    EXPECT_TRUE(open.closed());
}

TEST(RateEditor, KeyingThenEnregistrerThenQuitterAsksNothing) {
    OpenEditor open;
    select(*open.window, 1);
    keys(*open.window, "7");
    save(*open.window);
    const std::string written =
        crlfLines({"7.", "1.1789", "0.0195583", "40.3399", "0.0220371", "1.93627", "0.074501",
                   "0.787564", "0.7111", "3.4075", "1.66386", "2.00482", "0.016168", "0.094696",
                   "0.08855", "0.0594573", "0.137603", "1.8004", "1.3373"});
    EXPECT_EQ(open.t.folder.read(), written);
    test::click(*open.window, "cmdQuitter");
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    EXPECT_EQ(open.t.folder.read(), written);
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    EXPECT_TRUE(open.closed());
}

TEST(RateEditor, QuitterAfterKeyingAsksAndNoLeavesTheFileAsItWas) {
    OpenEditor open;
    select(*open.window, 1);
    keys(*open.window, "78");
    open.t.dialogs.answers = {Answer::No};
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
    EXPECT_EQ(open.t.folder.read(), test::ratesFileWith({{FFR, "6.5"}}));
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    ASSERT_TRUE(open.closed());

    // The next visit shows the file's values and starts unmarked: quitting asks nothing.
    open.open();
    EXPECT_EQ(text(*open.window, 1), QStringLiteral("6.5"));
    EXPECT_EQ(open.window->state().RatesModified, 0);
    EXPECT_EQ(open.window->state().selectedRow(), std::nullopt);
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes.size(), 1u);
}

TEST(RateEditor, QuitterAfterKeyingAsksAndYesWritesTheLabelsTexts) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    select(editor, 1);
    keys(editor, "53");
    select(editor, 6);
    keys(editor, "007");
    select(editor, 19);
    keys(editor, ",5");
    open.t.dialogs.answers = {Answer::Yes};
    test::click(editor, "cmdQuitter");

    EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
    EXPECT_EQ(open.t.folder.read(),
              crlfLines({"53.", "1.1789", "0.0195583", "40.3399", "0.0220371", "007.", "0.074501",
                         "0.787564", "0.7111", "3.4075", "1.66386", "2.00482", "0.016168",
                         "0.094696", "0.08855", "0.0594573", "0.137603", "1.8004", "0.5"}));
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"showMain"});
    EXPECT_TRUE(open.closed());
}

// Escape on the quit question, or a close of its box asked for by the desktop, is not No: the
// editor stays as if Quitter had not been pressed, keyed rates and unsaved mark included, and
// nothing is written. Only No throws the keyed rates away.
TEST(RateEditor, ADismissedQuitQuestionLeavesTheEditorAsItWas) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> dismiss;
    } cases[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        // Escape is the editor's C, but typed while the box is open it is the box's.
        {"Escape typed", [](QMessageBox& box) { test::type(box, Qt::Key_Escape); }},
        {"a close asked for by the desktop", [](QMessageBox& box) { box.windowHandle()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        folder.write(test::ratesFileWith({{FFR, "6.5"}}));
        QtDialogs dialogs;
        test::FakeScreen screen;
        test::FakePrinter printer;
        AppContext context(dialogs, screen, printer, ",", folder.path());
        test::RecordingNavigator navigator;
        QPointer<RateEditor> editor = new RateEditor(context, navigator);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
        select(*editor, 1);
        keys(*editor, "78");

        // Each box is answered by `answer` once it is up.
        auto onTheNextBox = [](std::function<void(QMessageBox&)> answer) {
            QTimer::singleShot(0, [answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), RateEditor::QuitQuestion);
                answer(*box);
            });
        };
        onTheNextBox(c.dismiss);
        // A box that kept its key would wait for ever: closed after a second, as a failure.
        QTimer::singleShot(1000, editor, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "the question did not take its key";
                box->close();
            }
        });
        test::click(*editor, "cmdQuitter");
        test::processDeferredDeletes();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(text(*editor, 1), QStringLiteral("78."));
        EXPECT_EQ(editor->state().RatesModified, 1);
        EXPECT_EQ(folder.read(), test::ratesFileWith({{FFR, "6.5"}}));
        EXPECT_TRUE(navigator.calls.empty());

        // Quitter asks again, and No ends the visit without a save.
        onTheNextBox([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
        test::click(*editor, "cmdQuitter");
        EXPECT_EQ(navigator.calls, std::vector<std::string>{"showMain"});
        EXPECT_EQ(folder.read(), test::ratesFileWith({{FFR, "6.5"}}));
        test::processDeferredDeletes();
        EXPECT_TRUE(editor.isNull());
    }
}

TEST(RateEditor, ADismissedQuestionKeepsTheEditorThroughTheDouble) {
    OpenEditor open;
    select(*open.window, 1);
    keys(*open.window, "78");
    open.t.dialogs.answers = {Answer::Dismissed, Answer::Dismissed};
    test::click(*open.window, "cmdQuitter");
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes, (std::vector<RecordedBox>{QuitQuestion, QuitQuestion}));
    ASSERT_FALSE(open.closed());
    EXPECT_EQ(open.window->state().RatesModified, 1);
    EXPECT_EQ(open.t.folder.read(), test::ratesFileWith({{FFR, "6.5"}}));
    EXPECT_TRUE(open.navigator.calls.empty());
}

TEST(RateEditor, ADigitWithNoRowSelectedChangesNothingYetQuitterAsks) {
    OpenEditor open;
    keys(*open.window, "42");
    for (int row = 1; row <= RateCount; ++row) EXPECT_NE(text(*open.window, row), "42.");
    EXPECT_EQ(text(*open.window, 1), QStringLiteral("6.5"));
    open.t.dialogs.answers = {Answer::No};
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
    EXPECT_TRUE(open.closed());
}

TEST(RateEditor, ADigitTypedWithNoRowSelectedActsAsItsClick) {
    OpenEditor open;
    test::activate(*open.window);
    test::type(*open.window, Qt::Key_4);
    test::type(*open.window, Qt::Key_2, Qt::KeypadModifier);
    for (int row = 1; row <= RateCount; ++row) EXPECT_NE(text(*open.window, row), "42.");
    EXPECT_EQ(text(*open.window, 1), QStringLiteral("6.5"));
    EXPECT_EQ(open.window->state().RatesModified, 1);
    open.t.dialogs.answers = {Answer::No};
    test::click(*open.window, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
    EXPECT_TRUE(open.closed());
}

// An option button shows its row chosen as soon as it is clicked, so the row is selected also by a
// click landing behind the print sheet: the editor comes back with the button and the red label,
// and the keys writing, all on that row.
TEST(RateEditor, AnOptionClickLandingBehindThePrintSheetStillSelectsItsRow) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    test::click(editor, "cmdImprimer");
    ASSERT_FALSE(editor.isVisible());
    option(editor, 5)->click();
    open.navigator.showOpener();
    EXPECT_TRUE(option(editor, 5)->isChecked());
    EXPECT_EQ(editor.state().selectedRow(), 5);
    EXPECT_EQ(textColour(editor, 5), QColor(255, 0, 0));
    keys(editor, "9");
    EXPECT_EQ(text(editor, 5), QStringLiteral("9."));
}

TEST(RateEditor, ASaveOntoANamedPipeIsRefusedAtOnceAndKeepsTheKeyedRates) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    const std::filesystem::path file = open.t.folder.path() / "Change.txt";
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // A save that opens the pipe waits for a reader: after 10 s one comes, so the test fails
    // instead of stalling the suite.
    std::promise<void> saved;
    bool waited = false;
    std::thread watchdog([&file, &waited, done = saved.get_future()] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
        waited = true;
        const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0) ::close(reader);
    });
    select(editor, 1);
    keys(editor, "7");
    save(editor);
    saved.set_value();
    watchdog.join();

    EXPECT_FALSE(waited) << "the save waited on the pipe";
    EXPECT_EQ(open.t.dialogs.errorNumbers(), std::vector<int>{number(Failure::PathAccess)});
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(open.t.folder.path()), {}), 1);
    EXPECT_EQ(editor.state().RatesModified, 1);
    EXPECT_EQ(text(editor, 1), QStringLiteral("7."));
    EXPECT_EQ(open.t.context.rateStore.entry(1), RateEntry(6.5));
}

// While this editor holds unsaved keyed rates, another program changes the file: a second copy of
// the program in the same folder saves, or the file is rewritten in place or renamed over. The
// save keeps the other's values in the rows not keyed here, the keyed rows win where both changed,
// nothing is asked, and the labels show exactly what was saved.
TEST(RateEditor, ASaveKeepsWhatAnotherProgramChangedInTheRowsNotKeyedHere) {
    constexpr int CHF = 13;
    const std::string theirs = test::ratesFileWith({{FFR, "7."}, {CHF, "2."}});
    struct Case {
        std::string name;
        std::function<void(OpenEditor&)> change;
        std::string quitAnswer;  // how the save is asked for: Enregistrer, or Quitter and Yes
    };
    const Case cases[] = {
        {"a second copy of the program saves",
         [](OpenEditor& open) {
             test::TestContext t;
             t.context.folder = open.t.folder.path();
             test::RecordingNavigator navigator;
             RateEditor other(t.context, navigator);
             other.show();
             select(other, FFR);
             keys(other, "7");
             select(other, CHF);
             keys(other, "2");
             save(other);
             ASSERT_TRUE(t.dialogs.boxes.empty());
         },
         ""},
        {"the file is rewritten in place",
         [&theirs](OpenEditor& open) { open.t.folder.write(theirs); }, ""},
        {"a new file is renamed over it",
         [&theirs](OpenEditor& open) {
             open.t.folder.write(theirs, "Change.new");
             std::filesystem::rename(open.t.folder.path() / "Change.new",
                                     open.t.folder.path() / "Change.txt");
         },
         "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor open;
        RateEditor& editor = *open.window;
        select(editor, USD);
        keys(editor, "3");
        select(editor, CHF);
        keys(editor, "5");
        c.change(open);
        if (c.quitAnswer.empty()) {
            save(editor);
            EXPECT_TRUE(open.t.dialogs.boxes.empty());
        } else {
            open.t.dialogs.answers = {Answer::Yes};
            test::click(editor, "cmdQuitter");
            EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
        }
        EXPECT_EQ(open.t.folder.read(),
                  test::ratesFileWith({{FFR, "7"}, {USD, "3."}, {CHF, "5."}}));
        if (!c.quitAnswer.empty()) {
            EXPECT_TRUE(open.closed());
            continue;
        }
        EXPECT_EQ(text(editor, FFR), QStringLiteral("7"));
        EXPECT_EQ(text(editor, USD), QStringLiteral("3."));
        EXPECT_EQ(text(editor, CHF), QStringLiteral("5."));
        EXPECT_EQ(editor.state().RatesModified, 0);
        // C on the franc's row shows the value saved.
        select(editor, FFR);
        keys(editor, "9C");
        EXPECT_EQ(text(editor, FFR), QStringLiteral("7"));
    }
}

TEST(RateEditor, ImprimerHandsTheShownRatesToTheSheetAndComesBackUnchanged) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    select(editor, 1);
    keys(editor, "78");
    test::click(editor, "cmdImprimer");

    const PrintRequest& request = open.t.context.printRequest;
    EXPECT_EQ(request.openerId, Opener::Miseajour);
    for (int row = 1; row <= RateCount; ++row)
        EXPECT_EQ(request.valueTexts[static_cast<std::size_t>(row - 1)],
                  text(editor, row).toStdString())
            << row;
    EXPECT_EQ(request.valueTexts[0], "78.");
    EXPECT_EQ(request.currencyCaptions[0], "FRR - Franc");
    EXPECT_EQ(request.sheetTitle, "Valeur des monnaies pour 1 Euro");
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"openPrintSheet"});
    EXPECT_EQ(open.navigator.opener.data(), &editor);
    EXPECT_FALSE(editor.isVisible());

    // Shown again nothing runs anew, not even with a changed rates file.
    open.t.folder.write(test::ratesFileWith({{FFR, "1.5"}}));
    open.navigator.showOpener();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(text(editor, 1), QStringLiteral("78."));
    EXPECT_EQ(text(editor, 2), QStringLiteral("1.1789"));
    EXPECT_TRUE(option(editor, 1)->isChecked());
    EXPECT_EQ(textColour(editor, 1), QColor(255, 0, 0));
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
    keys(editor, "9");  // the entry goes on
    EXPECT_EQ(text(editor, 1), QStringLiteral("789."));
    open.t.dialogs.answers = {Answer::No};
    test::click(editor, "cmdQuitter");
    EXPECT_EQ(open.t.dialogs.boxes, std::vector<RecordedBox>{QuitQuestion});
}

TEST(RateEditor, ACommandClickLandingBehindThePrintSheetDoesNothing) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    test::click(editor, "cmdImprimer");
    ASSERT_FALSE(editor.isVisible());
    // An access key clicks its button 100 ms late: by then the editor may have hidden itself.
    test::child<QPushButton>(editor, "cmdQuitter")->click();
    test::child<QPushButton>(editor, "cmdImprimer")->click();
    EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"openPrintSheet"});
    ASSERT_FALSE(open.closed());

    open.navigator.showOpener();
    test::click(editor, "cmdQuitter");
    EXPECT_EQ(open.navigator.calls,
              (std::vector<std::string>{"openPrintSheet", "showOpener", "showMain"}));
    EXPECT_TRUE(open.closed());
}

TEST(RateEditor, ACommandClickLandingInsideTheQuitQuestionOrASaveReportDoesNothing) {
    test::TempFolder folder;
    folder.write(test::ratesFileWith({{FFR, "6.5"}}));
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    test::RecordingNavigator navigator;
    auto* editor = new RateEditor(context, navigator);
    QPointer<RateEditor> alive = editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    select(*editor, 1);
    keys(*editor, "7");

    dialogs.whileOpen = [&] {
        test::child<QPushButton>(*editor, "cmdImprimer")->click();
        test::child<QPushButton>(*editor, "cmdEnregistrer")->click();
        test::child<QPushButton>(*editor, "cmdQuitter")->click();
    };
    // A save that fails shows its report; the clicks inside it are dropped.
    const std::filesystem::path file = folder.path() / "Change.txt";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    test::click(*editor, "cmdEnregistrer");
    ASSERT_EQ(dialogs.recorded.boxes.size(), 1u);
    EXPECT_TRUE(navigator.calls.empty());

    // The quit question, answered No: only the quit goes on.
    std::filesystem::remove_all(file);
    dialogs.recorded.answers = {Answer::No};
    test::click(*editor, "cmdQuitter");
    EXPECT_EQ(dialogs.recorded.boxes.size(), 2u);
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"showMain"});
    EXPECT_EQ(context.printRequest.openerId, Opener::None);
    EXPECT_FALSE(std::filesystem::exists(file));
    test::processDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST(RateEditor, ARateWiderThanItsLabelShowsItsRightEndAndKeepsTheWholeText) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    RateLabel& label = *rateLabel(editor, 1);
    select(editor, 1);
    keys(editor, "12");
    EXPECT_TRUE(label.fits());
    EXPECT_EQ(label.shownText(), QStringLiteral("12."));
    EXPECT_TRUE(label.toolTip().isEmpty());

    keys(editor, ",0000000000098765");
    const QString whole = QStringLiteral("12.0000000000098765");
    EXPECT_EQ(label.text(), whole);
    EXPECT_FALSE(label.fits());
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("98765")));
    EXPECT_LE(QFontMetricsF(label.shownFont()).horizontalAdvance(label.shownText()),
              label.contentsRect().width());
    EXPECT_EQ(label.toolTip(), whole);
    EXPECT_EQ(test::accessibleName(&label), whole);

    keys(editor, "C");
    EXPECT_TRUE(label.toolTip().isEmpty());
}

// The measure of what is drawn is kept between paints: it must be taken again whenever the
// text, the width or the font changes, however each one is changed.
TEST(RateEditor, ARateLabelMeasuresAgainForANewTextWidthOrFont) {
    RateLabel label(nullptr);
    const QString whole = QStringLiteral("12.0000000000098765");
    const int wide = static_cast<int>(QFontMetricsF(label.font()).horizontalAdvance(whole)) + 8;
    label.resize(wide, 20);
    label.setRateText(whole);
    EXPECT_TRUE(label.fits());
    EXPECT_EQ(label.shownText(), whole);
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(wide / 2, 20);
    EXPECT_FALSE(label.fits());
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("98765")));
    EXPECT_LT(label.shownText().size(), whole.size());

    label.resize(wide, 20);
    EXPECT_TRUE(label.fits());
    EXPECT_EQ(label.shownText(), whole);

    QFont larger = label.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    EXPECT_FALSE(label.fits());
    EXPECT_EQ(label.toolTip(), whole);

    label.setText(QStringLiteral("1."));
    EXPECT_TRUE(label.fits());
    EXPECT_EQ(label.shownText(), QStringLiteral("1."));
}

// The font is narrowed to the widest stretch, from 99 down, that fits, or left as it is when
// none does: the same answer as trying each stretch in turn, for widths on both sides of the
// text's own, although far fewer stretches are tried.
TEST(RateEditor, ATextIsNarrowedToTheWidestStretchThatFits) {
    const QFont font = defaultFont();
    const auto advance = [&](const QString& text, int stretch) {
        QFont narrower = font;
        narrower.setStretch(stretch);
        return QFontMetricsF(narrower).horizontalAdvance(text);
    };
    for (const QString& text : {QStringLiteral("0,0195583"), QStringLiteral("12.0000000000098765"),
                                QStringLiteral("IEP - Livre irlandaise"), QStringLiteral("7")}) {
        const qreal full = QFontMetricsF(font).horizontalAdvance(text);
        for (int percent = 80; percent <= 101; ++percent) {
            const int width = static_cast<int>(full * percent / 100);
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width) + " px");
            const QFont fitted = condensedToFit(font, text, width, RateLabel::MinStretch);
            int widest = 0;
            if (full > width)
                for (int stretch = 99; stretch >= RateLabel::MinStretch && widest == 0; --stretch)
                    if (advance(text, stretch) <= width) widest = stretch;
            if (widest == 0)
                EXPECT_EQ(fitted, font);
            else
                EXPECT_EQ(fitted.stretch(), widest);
        }
    }
}

TEST(RateEditor, ShippedRatesAndEveryCaptionShowWhole) {
    OpenEditor open(",", test::defaultRatesFile());
    RateEditor& editor = *open.window;
    for (int row = 1; row <= RateCount; ++row) {
        SCOPED_TRACE(text(editor, row).toStdString());
        EXPECT_TRUE(rateLabel(editor, row)->fits());
        EXPECT_TRUE(rateLabel(editor, row)->toolTip().isEmpty());
    }
    test::expectCaptionsFit(editor, test::rateLabelCaption);
}

// Return and the keypad's Enter click a focused command; on a key of the keypad or an option
// button they do nothing, for no button is a default. Space clicks a focused key.
TEST(RateEditor, EnterClicksAFocusedCommandAndNoKey) {
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter == Qt::Key_Return ? "Return" : "keypad Enter");
        const Qt::KeyboardModifiers modifiers =
            enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        OpenEditor open;
        RateEditor& editor = *open.window;
        test::activate(editor);
        select(editor, 1);
        option(editor, 1)->setFocus();
        test::type(editor, enter, modifiers);
        EXPECT_TRUE(open.navigator.calls.empty());
        EXPECT_EQ(text(editor, 1), QStringLiteral("6.5"));

        // Clicked with the mouse, the 4 keeps the focus: Enter keys it no second time.
        keys(editor, "4");
        ASSERT_EQ(QApplication::focusWidget(), test::child<QPushButton>(editor, "Number(4)"));
        test::type(editor, enter, modifiers);
        for (QPushButton* key : {test::child<QPushButton>(editor, "Decimal"),
                                 test::child<QPushButton>(editor, "Cancel")}) {
            key->setFocus();
            test::type(editor, enter, modifiers);
        }
        EXPECT_EQ(text(editor, 1), QStringLiteral("4."));
        test::child<QPushButton>(editor, "Number(4)")->setFocus();
        test::type(editor, Qt::Key_Space);
        EXPECT_EQ(text(editor, 1), QStringLiteral("44."));

        test::child<QPushButton>(editor, "cmdImprimer")->setFocus();
        test::type(editor, enter, modifiers);
        EXPECT_EQ(open.navigator.calls, std::vector<std::string>{"openPrintSheet"});
        open.navigator.showOpener();
        open.t.dialogs.answers = {Answer::No};
        test::child<QPushButton>(editor, "cmdQuitter")->setFocus();
        test::type(editor, enter, modifiers);
        EXPECT_EQ(open.navigator.calls,
                  (std::vector<std::string>{"openPrintSheet", "showOpener", "showMain"}));
        EXPECT_TRUE(open.closed());
    }
}

// Each typed key of the keypad clicks its on-screen key, and that one only, whatever control has
// the focus, with either separator; the calculator's keys click nothing here.
TEST(RateEditor, TypedKeysClickTheirKeysWhateverHasTheFocus) {
    std::vector<test::TypedKey> table = test::keypadKeys();
    const std::vector<test::TypedKey> others = test::keysOfNoKeypad();
    table.insert(table.end(), others.begin(), others.end());
    for (const std::string sep : {",", "."}) {
        SCOPED_TRACE(sep);
        OpenEditor open(sep);
        RateEditor& editor = *open.window;
        test::activate(editor);
        select(editor, 3);
        test::expectTypedKeysClick(editor, table,
                                   {"cmdQuitter", "Option3", "Number(4)", "cmdEnregistrer"});
        EXPECT_TRUE(open.navigator.calls.empty());
        EXPECT_TRUE(open.t.dialogs.boxes.empty());
    }
}

// Alt+E saves as soon as it is pressed; the button then shows pressed for a moment only.
TEST(RateEditor, EnregistrersAccessKeySavesAtOnce) {
    OpenEditor open;
    RateEditor& editor = *open.window;
    test::activate(editor);
    select(editor, 1);
    keys(editor, "7");
    QTest::keyPress(&editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(open.t.folder.read().substr(0, 4), "7.\r\n");
    EXPECT_EQ(editor.state().RatesModified, 0);
    QTest::keyRelease(&editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !test::child<QPushButton>(editor, "cmdEnregistrer")->isDown(); }, 1000));
    EXPECT_TRUE(open.t.dialogs.boxes.empty());
}

}  // namespace
}  // namespace quorvel
