// A paste whose text another program has not given yet, in every window that pastes: the window
// goes on with its keys and clicks, which drop the paste, and the paste gives up after its wait.
// The clipboard is a double whose owner answers when the test says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "support/FakeClipboard.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"

namespace quorvel {
namespace {

using test::child;

enum class Kind { Panel, Calculator, Editor };
constexpr Kind Kinds[] = {Kind::Panel, Kind::Calculator, Kind::Editor};

const char* name(Kind kind) {
    switch (kind) {
        case Kind::Panel:
            return "euro panel";
        case Kind::Calculator:
            return "calculator";
        case Kind::Editor:
            return "editor";
    }
    return "";
}

// A window of that kind reading the fake clipboard, shown and active, with 7 keyed: the
// amount, the operand, or the franc's rate in the editor (its first row chosen).
struct Keyed {
    explicit Keyed(Kind kind) : kind(kind) {
        t.folder.write(test::ratesFileWith({{FFR, "6.5"}}));
        t.context.calcTarget = CalcTarget::Franc;
        t.context.clipboard = &clipboard;
        switch (kind) {
            case Kind::Panel:
                window = new ConversionPanel(EUR, t.context, navigator);
                break;
            case Kind::Calculator:
                window = new CalculatorWindow(t.context, navigator);
                break;
            case Kind::Editor:
                window = new RateEditor(t.context, navigator);
                break;
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        test::activate(*window);
        if (kind == Kind::Editor) test::click(*window, "Option1");
        test::type(*window, Qt::Key_7);
    }
    ~Keyed() {
        delete window.data();
        test::processDeferredDeletes();
    }

    // The entry as the window shows it, with the separator written as a comma (the editor
    // shows the rates file's point).
    QString entry() const {
        const char* label = kind == Kind::Editor ? "lblFFR" : "Readout";
        return child<QLabel>(*window, label)->text().replace(QLatin1Char('.'), QLatin1Char(','));
    }
    void paste() { test::type(*window, Qt::Key_V, Qt::ControlModifier); }

    Kind kind;
    test::FakeClipboard clipboard;
    test::TestContext t;
    test::RecordingNavigator navigator;
    QPointer<QWidget> window;
};

// The program's own copy, or any text at hand, is pasted within the key, as before; refused as
// the paste rule refuses it.
TEST(WaitingPaste, TextAtHandIsPastedWithinTheKey) {
    struct Case {
        std::optional<std::string> text;
        const char* entry;
    } const cases[] = {{"12,5", "12,5"}, {"1 234", "1234,"}, {"x", "7,"}, {std::nullopt, "7,"}};
    for (const Kind kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + " pastes " + c.text.value_or("no text"));
            Keyed k(kind);
            k.clipboard.atHand = c.text;
            k.paste();
            EXPECT_EQ(k.entry(), QString::fromUtf8(c.entry));
            EXPECT_FALSE(k.clipboard.pending());
            EXPECT_EQ(k.clipboard.reads, 1);
        }
    }
}

// Another program's text comes later: the entry stays until then, and is replaced by the text
// when nothing happened meanwhile; a text the rule refuses changes nothing.
TEST(WaitingPaste, TextThatComesLaterIsPastedWhenNothingHappenedMeanwhile) {
    struct Case {
        std::optional<std::string> text;
        const char* entry;
    } const cases[] = {{"12,5", "12,5"}, {"250", "250,"}, {"abc", "7,"}, {std::nullopt, "7,"}};
    for (const Kind kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + " is given " + c.text.value_or("no text"));
            Keyed k(kind);
            k.paste();
            EXPECT_EQ(k.entry(), QStringLiteral("7,")) << "while the paste waits";
            ASSERT_TRUE(k.clipboard.answer(c.text));
            EXPECT_EQ(k.entry(), QString::fromUtf8(c.entry));
        }
    }
    // The rows follow a pasted amount that came later as they follow its keys.
    Keyed k(Kind::Panel);
    k.paste();
    k.clipboard.answer("2,5");
    static_cast<ConversionPanel&>(*k.window).onTimer1Tick();
    EXPECT_EQ(child<QLabel>(*k.window, "lblFFR")->text(), QStringLiteral("16,25"));
}

// A key or a click while the paste waits acts at once, and the text that comes after it is not
// pasted: the user has moved on.
TEST(WaitingPaste, KeyOrClickWhileWaitingActsAndDropsThePaste) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> act;
        const char* entry;
    } const cases[] = {
        {"a typed digit", [](QWidget& w) { test::type(w, Qt::Key_8); }, "78,"},
        {"Backspace", [](QWidget& w) { test::type(w, Qt::Key_Backspace); }, "0,"},
        {"a typed key that does nothing", [](QWidget& w) { test::type(w, Qt::Key_Q); }, "7,"},
        {"a click on a key", [](QWidget& w) { test::click(w, "Number(3)"); }, "73,"},
        {"a click on the window's ground",
         [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(3, 3)); }, "7,"},
    };
    for (const Kind kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ", " + c.what);
            Keyed k(kind);
            k.paste();
            c.act(*k.window);
            EXPECT_EQ(k.entry(), QString::fromUtf8(c.entry)) << "the key or click acted at once";
            k.clipboard.answer("5");
            EXPECT_EQ(k.entry(), QString::fromUtf8(c.entry)) << "and the late text was dropped";
        }
    }
}

// What the user does not do as a step of their own leaves the paste waiting: a modifier pressed
// alone (on the way to a digit with Shift), the keys of a held Ctrl+V repeating, a key released.
TEST(WaitingPaste, ModifiersRepeatsAndReleasesLeaveThePasteWaiting) {
    const auto press = [](QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers,
                          bool autoRepeat) {
        QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    };
    struct Case {
        const char* what;
        std::function<void(QWidget&)> act;
    } const cases[] = {
        {"Shift alone", [&](QWidget& w) { press(w, Qt::Key_Shift, Qt::ShiftModifier, false); }},
        {"Ctrl alone", [&](QWidget& w) { press(w, Qt::Key_Control, Qt::ControlModifier, false); }},
        {"Ctrl+V held",
         [&](QWidget& w) { press(w, Qt::Key_V, Qt::ControlModifier, /*autoRepeat=*/true); }},
        {"V released",
         [](QWidget& w) { QTest::keyRelease(w.windowHandle(), Qt::Key_V, Qt::ControlModifier); }},
    };
    for (const Kind kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name(kind)) + ", " + c.what);
            Keyed k(kind);
            k.paste();
            c.act(*k.window);
            EXPECT_EQ(k.clipboard.reads, 1);
            EXPECT_TRUE(k.clipboard.answer("12,5"));
            EXPECT_EQ(k.entry(), QStringLiteral("12,5"));
        }
    }
}

// A second paste while the first waits replaces it: one read each, the second's text pasted.
TEST(WaitingPaste, SecondPasteReplacesTheFirst) {
    for (const Kind kind : Kinds) {
        SCOPED_TRACE(name(kind));
        Keyed k(kind);
        k.paste();
        test::type(*k.window, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(k.clipboard.reads, 2);
        EXPECT_TRUE(k.clipboard.answer("9"));
        EXPECT_EQ(k.entry(), QStringLiteral("9,"));
        EXPECT_FALSE(k.clipboard.answer("5")) << "nothing else waits";
        EXPECT_EQ(k.entry(), QStringLiteral("9,"));
    }
}

// The owner that does not answer within the reader's patience: the paste gives up, as a refused
// one does, and the text that comes after is not pasted; the window takes its keys all along.
TEST(WaitingPaste, GivesUpAfterItsWait) {
    for (const Kind kind : Kinds) {
        SCOPED_TRACE(name(kind));
        Keyed k(kind);
        QElapsedTimer waited;
        waited.start();
        k.paste();
        ASSERT_TRUE(k.clipboard.pending());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !k.clipboard.pending(); }, 5000));
        EXPECT_GE(waited.elapsed(), k.clipboard.wait.count()) << "not before the wait is over";
        EXPECT_EQ(k.clipboard.cancels, 1);
        EXPECT_EQ(k.entry(), QStringLiteral("7,"));
        EXPECT_FALSE(k.clipboard.answer("5"));
        test::type(*k.window, Qt::Key_8);
        EXPECT_EQ(k.entry(), QStringLiteral("78,"));
    }
}

// A text that comes while the window cannot take a command (hidden, as behind the print sheet)
// is not pasted: it runs under the window's rule, as a click would.
TEST(WaitingPaste, TextThatComesLaterRunsUnderTheWindowsRule) {
    for (const Kind kind : Kinds) {
        SCOPED_TRACE(name(kind));
        Keyed k(kind);
        k.paste();
        k.window->hide();
        EXPECT_TRUE(k.clipboard.answer("5"));
        k.window->show();
        EXPECT_EQ(k.entry(), QStringLiteral("7,"));
    }
}

// A window that closes while its paste waits gives the read up: no text reaches it afterwards.
TEST(WaitingPaste, WindowClosedWhileWaitingGivesTheReadUp) {
    for (const Kind kind : Kinds) {
        SCOPED_TRACE(name(kind));
        Keyed k(kind);
        k.paste();
        delete k.window.data();
        EXPECT_EQ(k.clipboard.cancels, 1);
        EXPECT_FALSE(k.clipboard.answer("5"));
    }
}

}  // namespace
}  // namespace quorvel
