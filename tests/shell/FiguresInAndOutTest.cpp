// Figures in and out of every window: copy, selection, the panel's table, paste, Backspace, the
// desktop's standard keys and Enter after a typed entry, through real key and mouse events and
// the real clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "shell/MenuHost.h"
#include "support/FakeServices.h"
#include "support/NestingDialogs.h"
#include "support/OpenWindow.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "ui/Text.h"

namespace quorvel {
namespace {

using test::child;

enum class Kind { EuroPanel, FrancPanel, Calculator, Editor };

const char* name(Kind kind) {
    switch (kind) {
        case Kind::EuroPanel:
            return "euro panel";
        case Kind::FrancPanel:
            return "franc panel";
        case Kind::Calculator:
            return "calculator";
        case Kind::Editor:
            return "editor";
    }
    return "";
}

// A window of that kind opened on a fresh context (FFR 6.5 per euro), shown and active, as the
// Navigator opens it: with the focus where its opening puts it.
struct Opened : test::OpenWindow<QWidget> {
    explicit Opened(Kind kind, const std::string& sep = ",",
                    const std::string& rates = test::ratesFileWith({{FFR, "6.5"}}))
        : OpenWindow(sep, rates) {
        t.context.calcTarget = CalcTarget::Franc;
        switch (kind) {
            case Kind::EuroPanel:
                open<ConversionPanel>(EUR);
                break;
            case Kind::FrancPanel:
                open<ConversionPanel>(FFR);
                break;
            case Kind::Calculator:
                open<CalculatorWindow>();
                break;
            case Kind::Editor:
                open<RateEditor>();
                break;
        }
        test::activate(*window);
    }
    bool isOpen() {
        test::processDeferredDeletes();
        return window && window->isVisible();
    }
    // The entry as the window shows it: the readout, or the editor's first rate.
    QString entry() const {
        if (auto* editor = qobject_cast<RateEditor*>(window.data()))
            return child<QLabel>(*editor, "lblFFR")->text();
        return child<QLabel>(*window, "Readout")->text();
    }
    // Types a text of keys, one key a character: digits, ',' and '.' the decimal key.
    void typeText(std::string_view keys) {
        for (const char key : keys) {
            const Qt::Key typed = key == ','   ? Qt::Key_Comma
                                  : key == '.' ? Qt::Key_Period
                                               : static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
            test::type(*window, typed);
        }
    }
    void copy() { test::type(*window, Qt::Key_C, Qt::ControlModifier); }
    void paste() { test::type(*window, Qt::Key_V, Qt::ControlModifier); }
};

QString clipboardText() { return QGuiApplication::clipboard()->text(); }
void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
const QString Untouched = QStringLiteral("untouched");

// Ctrl+C (and Ctrl+Insert) copies the window's figure as a person pastes it elsewhere.
TEST(FiguresOut, CopyGivesTheWindowsFigureWithoutItsTrailingSeparator) {
    struct Case {
        Kind kind;
        const char* sep;
        bool chooseRow;  // the editor's first row chosen first
        const char* keys;
        const char* copied;
    } cases[] = {
        {Kind::EuroPanel, ",", false, "100", "100"},
        {Kind::EuroPanel, ",", false, "12,5", "12,5"},
        {Kind::EuroPanel, ",", false, "", "0"},
        {Kind::EuroPanel, ",", false, ",", "0"},
        {Kind::FrancPanel, ".", false, "100", "100"},
        {Kind::FrancPanel, ".", false, "12,5", "12.5"},
        {Kind::FrancPanel, ".", false, "0.", "0"},
        {Kind::Calculator, ",", false, "100", "100"},
        {Kind::Calculator, ",", false, "12,5", "12,5"},
        {Kind::Calculator, ".", false, "2.25", "2.25"},
        {Kind::Editor, ",", true, "", "6,5"},  // the chosen row's stored rate
        {Kind::Editor, ",", true, "4,25", "4,25"},
        {Kind::Editor, ",", true, "53", "53"},
        {Kind::Editor, ".", true, "4.25", "4.25"},
        {Kind::Editor, ".", true, "", "6.5"},
        {Kind::Editor, ",", false, "4", "untouched"},  // no row chosen: no rate to copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + " sep " + c.sep + " keys '" + c.keys + "'");
        Opened o(c.kind, c.sep);
        if (c.chooseRow) test::click(*o.window, "Option1");
        o.typeText(c.keys);
        setClipboard(Untouched);
        o.copy();
        EXPECT_EQ(clipboardText(), QString::fromUtf8(c.copied));
        setClipboard(Untouched);
        test::type(*o.window, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(clipboardText(), QString::fromUtf8(c.copied)) << "Ctrl+Insert";
    }
    // The calculator's result after "=".
    Opened calculator(Kind::Calculator);
    EXPECT_TRUE(test::keys(*calculator.window, "1 2 + 3 ="));
    calculator.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("15"));
}

// Drags the mouse across a figure from one x to another (in the label's own pixels).
void drag(QLabel& label, int fromX, int toX) {
    const int y = label.height() / 2;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(fromX, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), label.mapToGlobal(QPointF(toX, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(toX, y));
}

// The x where the label draws the character at `index` of its right-aligned text.
int rightAlignedX(const QLabel& label, int index) {
    const QFontMetrics metrics(label.font());
    const int textLeft = label.contentsRect().right() - label.frameWidth() -
                         metrics.horizontalAdvance(QLatin1Char('x')) / 2 + 1 -
                         metrics.horizontalAdvance(label.text());
    return textLeft + metrics.horizontalAdvance(label.text().left(index));
}

// A figure selected with the mouse is copied as it is shown, in place of the window's figure;
// selecting changes neither the entry, nor the focus, nor the look of the other figures.
TEST(FiguresOut, ASelectedFigureIsCopiedInsteadOfTheEntry) {
    Opened o(Kind::EuroPanel);
    auto& panel = static_cast<ConversionPanel&>(*o.window);
    o.typeText("2,5");
    panel.onTimer1Tick();
    QLabel* ffr = child<QLabel>(panel, "lblFFR");
    QLabel* dem = child<QLabel>(panel, "lblDEM");
    ASSERT_EQ(ffr->text(), QStringLiteral("16,25"));
    QWidget* focused = QApplication::focusWidget();
    const QImage demBefore = dem->grab().toImage();
    const QImage ffrBefore = ffr->grab().toImage();

    // Across the whole figure, from beyond its right end to its left side.
    drag(*ffr, ffr->width() - 1, 0);
    setClipboard(Untouched);
    o.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("16,25"));
    EXPECT_NE(ffr->grab().toImage(), ffrBefore) << "the selection shows";
    EXPECT_EQ(dem->grab().toImage(), demBefore);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(o.entry(), QStringLiteral("2,5"));

    // Part of it: "16" from the first character to the third.
    drag(*ffr, rightAlignedX(*ffr, 0), rightAlignedX(*ffr, 2));
    o.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("16"));

    // A double click takes the whole figure, in another row: the first one's selection ends.
    QTest::mouseDClick(dem, Qt::LeftButton, {}, dem->rect().center());
    o.copy();
    EXPECT_EQ(clipboardText(), dem->text());
    EXPECT_EQ(ffr->grab().toImage(), ffrBefore) << "no selection is left in the first row";

    // A click without a drag selects nothing: the entry is copied again.
    QTest::mouseClick(ffr, Qt::LeftButton, {}, ffr->rect().center());
    o.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("2,5"));
    EXPECT_EQ(ffr->grab().toImage(), ffrBefore);

    // A figure whose text changes loses its selection.
    QTest::mouseDClick(ffr, Qt::LeftButton, {}, ffr->rect().center());
    o.typeText("1");
    panel.onTimer1Tick();
    o.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("2,51"));
}

// The selectable figures of the other windows: the calculator's converted display and the
// editor's rates, the latter drawn by their own label.
TEST(FiguresOut, TheCalculatorsConversionAndTheEditorsRatesAreSelectable) {
    {
        Opened o(Kind::Calculator);
        EXPECT_TRUE(test::keys(*o.window, "1 0"));
        static_cast<CalculatorWindow&>(*o.window).onTimer1Tick();
        QLabel* converted = child<QLabel>(*o.window, "ReadOut2");
        ASSERT_FALSE(converted->text().isEmpty());
        QTest::mouseDClick(converted, Qt::LeftButton, {}, converted->rect().center());
        o.copy();
        EXPECT_EQ(clipboardText(), converted->text());
    }
    Opened o(Kind::Editor);
    QLabel* rate = child<QLabel>(*o.window, "lblFFR");
    QTest::mouseDClick(rate, Qt::LeftButton, {}, rate->rect().center());
    o.copy();
    EXPECT_EQ(clipboardText(), QStringLiteral("6.5")) << "the text shown, its point included";
}

// Chooses the entry of that caption in the next popup menu.
void chooseInNextPopup(const QString& caption) {
    QTimer::singleShot(0, [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no popup menu is open";
        for (QAction* action : menu->actions())
            if (action->text() == caption) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

void contextMenu(QLabel& label) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, label.rect().center(),
                            label.mapToGlobal(label.rect().center()));
    QApplication::sendEvent(&label, &event);
}

// "Copier le tableau": one line per row, the base first, tab-separated for a spreadsheet.
TEST(FiguresOut, TheContextMenuCopiesTheFigureOrThePanelsTable) {
    // No dollar rate: the dollar row shows no figure.
    Opened o(Kind::FrancPanel, ",", test::ratesFileWith({{FFR, "6.5"}, {USD, ""}}));
    auto& panel = static_cast<ConversionPanel&>(*o.window);
    o.typeText("13");
    panel.onTimer1Tick();
    QLabel* eur = child<QLabel>(panel, "lblEUR");
    ASSERT_EQ(eur->text(), QStringLiteral("2"));

    chooseInNextPopup(QStringLiteral("Copier le tableau"));
    contextMenu(*eur);
    const QStringList lines = clipboardText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), RateCount + 2) << "twenty lines and the last line end";
    EXPECT_EQ(lines[0], QStringLiteral("FFR\t13\tFrance"));
    EXPECT_EQ(lines[1], QStringLiteral("EUR\t2\tCEE"));
    EXPECT_TRUE(lines.last().isEmpty());
    for (int k = 1; k <= RateCount; ++k) EXPECT_EQ(lines[k].count(QLatin1Char('\t')), 2) << k;
    // A row with no rate shows no figure, and its line an empty one.
    EXPECT_TRUE(lines.contains(QStringLiteral("USD\t\tEtats-Unis")))
        << clipboardText().toStdString();

    chooseInNextPopup(QStringLiteral("Copier"));
    contextMenu(*eur);
    EXPECT_EQ(clipboardText(), QStringLiteral("2"));
    EXPECT_EQ(o.entry(), QStringLiteral("13,"));
}

// Ctrl+V (and Shift+Insert) types the clipboard's number in place of the entry, or refuses the
// whole text and changes nothing.
TEST(FiguresIn, PasteTypesANumberOrRefusesTheWholeText) {
    struct Case {
        QString text;
        const char* entry;  // after "7," was keyed; "7," again when refused
    } cases[] = {
        {QStringLiteral("250"), "250,"},
        {QStringLiteral("12,5"), "12,5"},
        {QStringLiteral("12.5"), "12,5"},
        {QStringLiteral("1 234,50"), "1234,50"},
        {QStringLiteral("1\u00A0234"), "1234,"},
        {QStringLiteral(" 12 "), "12,"},
        {QStringLiteral("abc"), "7,"},
        {QStringLiteral("1e5"), "7,"},
        {QStringLiteral("-5"), "7,"},
        {QStringLiteral("12,5,3"), "7,"},
        {QString(), "7,"},
        {QString(101, QLatin1Char('1')), "7,"},
        {QStringLiteral("12") + QChar(0) + QStringLiteral("5"), "7,"},
    };
    struct PasteKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } const pasteKeys[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const PasteKey& paste : pasteKeys) {
        for (const Kind kind : {Kind::EuroPanel, Kind::Calculator}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(name(kind)) + " pastes '" + c.text.toStdString() + "'" +
                             (paste.key == Qt::Key_V ? " with Ctrl+V" : " with Shift+Insert"));
                Opened o(kind);
                o.typeText("7");
                setClipboard(c.text);
                test::type(*o.window, paste.key, paste.modifiers);
                EXPECT_EQ(o.entry(), QString::fromUtf8(c.entry));
            }
        }
    }
    // The rows follow a pasted amount as they follow its keys.
    Opened o(Kind::EuroPanel);
    setClipboard(QStringLiteral("2,5"));
    o.paste();
    static_cast<ConversionPanel&>(*o.window).onTimer1Tick();
    EXPECT_EQ(child<QLabel>(*o.window, "lblFFR")->text(), QStringLiteral("16,25"));
}

// In an English locale the point is the separator, and a comma is read as one all the same.
TEST(FiguresIn, PasteWritesTheLocalesSeparator) {
    for (const QString& text : {QStringLiteral("12,5"), QStringLiteral("12.5")}) {
        Opened o(Kind::FrancPanel, ".");
        setClipboard(text);
        o.paste();
        EXPECT_EQ(o.entry(), QStringLiteral("12.5")) << text.toStdString();
    }
}

// On the calculator the pasted number is the operand being keyed; in the editor it is the chosen
// row's entry, and with no row chosen it marks the rates keyed as a digit does.
TEST(FiguresIn, PasteIsTheCalculatorsOperandAndTheEditorsRate) {
    {
        Opened o(Kind::Calculator);
        EXPECT_TRUE(test::keys(*o.window, "1 2 +"));
        setClipboard(QStringLiteral("3"));
        o.paste();
        EXPECT_TRUE(test::keys(*o.window, "="));
        EXPECT_EQ(o.entry(), QStringLiteral("15"));
    }
    {
        Opened o(Kind::Editor);
        test::click(*o.window, "Option1");
        o.typeText("9");
        setClipboard(QStringLiteral("2,75"));
        o.paste();
        EXPECT_EQ(o.entry(), QStringLiteral("2.75"));
        setClipboard(QStringLiteral("x"));
        o.paste();
        EXPECT_EQ(o.entry(), QStringLiteral("2.75"));
    }
    {
        Opened o(Kind::Editor);
        setClipboard(QStringLiteral("2,75"));
        o.paste();
        EXPECT_EQ(o.entry(), QStringLiteral("6.5"));
        // Quitting now asks about the unsaved rates.
        o.t.dialogs.answers = {Answer::No};
        test::type(*o.window, Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(o.t.dialogs.boxes.size(), 1u);
        EXPECT_EQ(o.t.dialogs.boxes[0].text, RateEditor::QuitQuestion.toStdString());
    }
    Opened o(Kind::Editor);
    setClipboard(QStringLiteral("2,75x"));
    o.paste();
    test::type(*o.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(o.t.dialogs.boxes.empty()) << "a refused paste marks nothing";
}

// Backspace erases the last keyed character in every window; the rows follow.
TEST(FiguresIn, BackspaceErasesTheLastKeyedCharacter) {
    struct Case {
        Kind kind;
        const char* keys;
        int backspaces;
        const char* then;
        const char* entry;
    } cases[] = {
        {Kind::EuroPanel, "123,", 1, "", "123,"},   {Kind::EuroPanel, "123,", 2, "", "12,"},
        {Kind::EuroPanel, "12,5", 1, "7", "12,7"},  {Kind::EuroPanel, "5", 1, "", "0,"},
        {Kind::FrancPanel, "5", 3, "8", "8,"},      {Kind::Calculator, "123", 1, "", "12,"},
        {Kind::Calculator, "12,5", 1, "7", "12,7"}, {Kind::Editor, "123", 1, "", "12."},
        {Kind::Editor, "12,5", 1, "7", "12.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + " " + c.keys);
        Opened o(c.kind);
        if (c.kind == Kind::Editor) test::click(*o.window, "Option1");
        o.typeText(c.keys);
        for (int i = 0; i < c.backspaces; ++i) test::type(*o.window, Qt::Key_Backspace);
        o.typeText(c.then);
        EXPECT_EQ(o.entry(), QString::fromUtf8(c.entry));
    }
    Opened o(Kind::EuroPanel);
    auto& panel = static_cast<ConversionPanel&>(*o.window);
    o.typeText("25");
    test::type(panel, Qt::Key_Backspace);
    panel.onTimer1Tick();
    EXPECT_EQ(child<QLabel>(panel, "lblFFR")->text(), QStringLiteral("13"));
    // After an operator the calculator has no operand being keyed: Backspace leaves it.
    Opened calculator(Kind::Calculator);
    EXPECT_TRUE(test::keys(*calculator.window, "1 2 +"));
    test::type(*calculator.window, Qt::Key_Backspace);
    EXPECT_EQ(calculator.entry(), QStringLiteral("12,"));
}

// The desktop's standard keys click the window's own commands.
TEST(StandardKeys, CloseQuitPrintAndSaveClickTheirButtons) {
    struct Case {
        Kind kind;
        Qt::Key key;
        std::vector<std::string> calls;
    } cases[] = {
        {Kind::EuroPanel, Qt::Key_W, {"showMain"}},
        {Kind::EuroPanel, Qt::Key_Q, {"showMain"}},
        {Kind::EuroPanel, Qt::Key_P, {"openPrintSheet"}},
        {Kind::EuroPanel, Qt::Key_S, {}},
        {Kind::Calculator, Qt::Key_W, {"showMain"}},
        {Kind::Calculator, Qt::Key_Q, {"showMain"}},
        {Kind::Calculator, Qt::Key_P, {}},
        {Kind::Editor, Qt::Key_W, {"showMain"}},
        {Kind::Editor, Qt::Key_Q, {"showMain"}},
        {Kind::Editor, Qt::Key_P, {"openPrintSheet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + " Ctrl+" +
                     QKeySequence(c.key).toString().toStdString());
        Opened o(c.kind);
        test::type(*o.window, c.key, Qt::ControlModifier);
        EXPECT_EQ(o.navigator.calls, c.calls);
    }
    // The editor's Save writes the rates keyed, and Close then asks nothing.
    Opened o(Kind::Editor);
    test::click(*o.window, "Option1");
    o.typeText("7");
    test::type(*o.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(o.t.folder.read().substr(0, 4), "7.\r\n");
    test::type(*o.window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(o.t.dialogs.boxes.empty());
    EXPECT_EQ(o.navigator.calls, std::vector<std::string>{"showMain"});
    // With rates unsaved, Close asks first; "Non" leaves the editor open.
    Opened asked(Kind::Editor);
    test::click(*asked.window, "Option1");
    asked.typeText("7");
    asked.t.dialogs.answers = {Answer::Dismissed};
    test::type(*asked.window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked.t.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(asked.isOpen());
}

// While a box of the window is open its keys are the box's: the window's standard keys, paste,
// copy and Backspace do nothing, as its other keys.
TEST(StandardKeys, WhileABoxIsOpenTheWindowTakesNoKey) {
    test::TempFolder folder;
    const std::string rates = test::ratesFileWith({{FFR, "6.5"}});
    folder.write(rates);
    test::NestingDialogs dialogs;
    test::FakeScreen screen;
    test::FakePrinter printer;
    AppContext context(dialogs, screen, printer, ",", folder.path());
    test::RecordingNavigator navigator;
    RateEditor editor(context, navigator);
    editor.show();
    test::activate(editor);
    test::click(editor, "Option1");
    test::type(editor, Qt::Key_7);
    dialogs.recorded.answers = {Answer::Dismissed};
    dialogs.whileOpen = [&] {
        setClipboard(QStringLiteral("3"));
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_V, Qt::Key_C, Qt::Key_P, Qt::Key_Q})
            test::type(editor, key, Qt::ControlModifier);
        test::type(editor, Qt::Key_Backspace);
    };
    test::type(editor, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(dialogs.recorded.boxes.size(), 1u) << "the quit question, and no second one";
    EXPECT_EQ(folder.read(), rates) << "nothing saved";
    EXPECT_EQ(child<QLabel>(editor, "lblFFR")->text(), QStringLiteral("7."));
    EXPECT_EQ(clipboardText(), QStringLiteral("3")) << "nothing copied";
    EXPECT_TRUE(navigator.calls.empty());
    EXPECT_TRUE(editor.isVisible());
}

// The main window's Close and Quit end the program; the print sheet's Escape is "Annuler" and
// its Print "Imprimer".
TEST(StandardKeys, TheMainWindowEndsAndThePrintSheetCancelsOrPrints) {
    for (const Qt::Key key : {Qt::Key_W, Qt::Key_Q}) {
        test::TestContext t;
        test::RecordingNavigator navigator;
        MenuHost menus;
        MainWindow window(t.context, navigator, [&menus]() -> MenuHost& { return menus; });
        window.show();
        test::activate(window);
        test::type(window, key, Qt::ControlModifier);
        EXPECT_EQ(navigator.calls, std::vector<std::string>{"quit"});
    }
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t pages;
    } cases[] = {{Qt::Key_Escape, Qt::NoModifier, 0}, {Qt::Key_P, Qt::ControlModifier, 1}};
    for (const Case& c : cases) {
        test::TestContext t;
        test::RecordingNavigator navigator;
        QWidget opener;
        opener.show();
        opener.hide();
        navigator.opener = &opener;
        fillPrintRequest(t.context.printRequest, Opener::Euro, {});
        QPointer<PrintSheet> sheet = new PrintSheet(t.context, navigator);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        test::activate(*sheet);
        test::type(*sheet, c.key, c.modifiers);
        test::processDeferredDeletes();
        EXPECT_EQ(navigator.calls, std::vector<std::string>{"showOpener"});
        EXPECT_EQ(t.printer.pages.size(), c.pages);
        EXPECT_TRUE(sheet.isNull()) << "the sheet closed";
        delete sheet.data();
    }
}

// An amount or a rate typed, then Return or the keypad's Enter: the window stays open with its
// entry, though it opened with the focus on "Quitter". Once the user moves the focus to a
// command, Enter clicks it.
TEST(EnterKey, AfterATypedEntryEnterLeavesNoWindow) {
    struct Enter {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } const enters[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Enter& enter : enters) {
        for (const Kind kind : {Kind::EuroPanel, Kind::FrancPanel, Kind::Editor}) {
            for (const bool chooseRow : {false, true}) {
                if (chooseRow && kind != Kind::Editor) continue;
                SCOPED_TRACE(std::string(name(kind)) + (chooseRow ? " with a row" : "") +
                             (enter.key == Qt::Key_Return ? " Return" : " Enter"));
                Opened o(kind);
                if (chooseRow) test::click(*o.window, "Option1");
                const QString before = o.entry();
                o.typeText("100");
                const QString typed = o.entry();
                // Before a row is chosen the editor's digits change no rate.
                if (kind != Kind::Editor || chooseRow) {
                    EXPECT_NE(typed, before);
                }
                test::type(*o.window, enter.key, enter.modifiers);
                EXPECT_TRUE(o.navigator.calls.empty());
                EXPECT_TRUE(o.t.dialogs.boxes.empty());
                ASSERT_TRUE(o.isOpen());
                EXPECT_EQ(o.entry(), typed);

                // Tab and Shift+Tab move the focus to Quitter, where Enter clicks it; a paste
                // or Backspace there is a typed key like the others.
                o.t.dialogs.answers = {Answer::No};
                QWidget* quitter = child<QPushButton>(*o.window, "cmdQuitter");
                const auto focusQuitter = [&] {
                    test::type(*o.window, Qt::Key_Tab);
                    for (int i = 0; i < 40 && QApplication::focusWidget() != quitter; ++i)
                        test::type(*o.window, Qt::Key_Backtab, Qt::ShiftModifier);
                    ASSERT_EQ(QApplication::focusWidget(), quitter);
                };
                focusQuitter();
                test::type(*o.window, Qt::Key_Backspace);
                test::type(*o.window, enter.key, enter.modifiers);
                ASSERT_TRUE(o.isOpen()) << "Enter after Backspace";
                focusQuitter();
                setClipboard(QStringLiteral("5"));
                o.paste();
                test::type(*o.window, enter.key, enter.modifiers);
                ASSERT_TRUE(o.isOpen()) << "Enter after a paste";
                EXPECT_TRUE(o.navigator.calls.empty());
                // A copy keys nothing: Enter on the command the focus moved to still clicks it.
                focusQuitter();
                o.copy();
                test::type(*o.window, enter.key, enter.modifiers);
                EXPECT_EQ(o.navigator.calls, std::vector<std::string>{"showMain"});
            }
        }
    }
}

}  // namespace
}  // namespace quorvel
