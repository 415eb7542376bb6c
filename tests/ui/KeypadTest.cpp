// The keypad as a view of its entry: its keys key the entry, and its readout follows every change
// of the entry, once, whoever made it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "conversion/AmountKeypad.h"
#include "support/WindowTesting.h"
#include "ui/Commands.h"
#include "ui/Keypad.h"

namespace quorvel {
namespace {

// clang-format off
constexpr KeypadGrid Grid{.left = 0, .top = 0, .pitch = 540, .keySide = 435, .cells = {{
    numberKey(0, 0, 3),
    numberKey(1, 0, 2), numberKey(2, 1, 2), numberKey(3, 2, 2),
    numberKey(4, 0, 1), numberKey(5, 1, 1), numberKey(6, 2, 1),
    numberKey(7, 0, 0), numberKey(8, 1, 0), numberKey(9, 2, 0),
    cancelKey(1, 3),    decimalKey(2, 3),
}}};
// clang-format on

// A shown window with a keypad on a French amount, a command button and a check box, and what
// the keypad announced, in order, among the steps the handlers record.
struct KeypadWindow {
    QWidget window;
    Commands commands{window};
    AmountKeypad entry{","};
    Keypad* keypad = new Keypad(&window, Grid, window.font(), entry, commands, QStringLiteral("."));
    QPushButton* command = new QPushButton(QStringLiteral("&Commande"), &window);
    QCheckBox* choice = new QCheckBox(QStringLiteral("Choix"), &window);
    QStringList heard;
    QStringList opening;

    KeypadWindow() {
        QObject::connect(keypad, &Keypad::readoutChanged, [this](const QString& text) {
            heard << QStringLiteral("readout ") + text;
        });
        QObject::connect(keypad, &Keypad::keyed, [this] { heard << QStringLiteral("keyed"); });
        QObject::connect(keypad, &Keypad::cancelPressed,
                         [this] { heard << QStringLiteral("cancel"); });
        window.show();
        // The opening: the readout announced, and the separator on the decimal key.
        entry.initialise();
        opening = heard;
        heard.clear();
    }

    QPushButton* key(char name) const {
        if (name == 'C') return keypad->cancelButton();
        if (name == ',') return keypad->decimalButton();
        return keypad->digitButtons()[static_cast<std::size_t>(name - '0')];
    }
};

TEST(Keypad, ItsKeysKeyTheEntryAndEachNewReadoutIsAnnouncedOnce) {
    struct Case {
        const char* keys;
        std::vector<const char*> heard;
    } cases[] = {
        {"1", {"keyed", "readout 1,"}},
        {"12", {"keyed", "readout 1,", "keyed", "readout 12,"}},
        // The decimal key on "12," keeps the text: nothing to announce.
        {"12,5", {"keyed", "readout 1,", "keyed", "readout 12,", "keyed", "keyed", "readout 12,5"}},
        // C on a fresh amount leaves "0,", which the opening announced already.
        {"C", {"keyed", "cancel"}},
        {"7C", {"keyed", "readout 7,", "keyed", "cancel", "readout 0,"}},
        {",", {"keyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        KeypadWindow w;
        ASSERT_EQ(w.opening, QStringList{QStringLiteral("readout 0,")});
        for (const char* key = c.keys; *key != '\0'; ++key) w.key(*key)->click();
        QStringList expected;
        for (const char* line : c.heard) expected << QString::fromUtf8(line);
        EXPECT_EQ(w.heard, expected);
        EXPECT_EQ(w.keypad->decimalButton()->text(), QStringLiteral(","));
    }
}

TEST(Keypad, TheReadoutFollowsAChangeOfTheEntryMadeElsewhereOnceItsHandlerHasReturned) {
    // What changes the entry: a command's handler, a choice's, or the program between handlers
    // (an opening, a download that arrives). The handlers change the entry twice and take a step
    // of their own after it, which comes before the announcement.
    enum class Through { Command, Choice, NoHandler };
    struct Case {
        const char* what;
        Through through;
        std::vector<const char*> heard;
    } cases[] = {
        {"a command", Through::Command, {"step", "readout 9"}},
        {"a choice", Through::Choice, {"step", "readout 9"}},
        {"no handler", Through::NoHandler, {"readout 8", "step", "readout 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeypadWindow w;
        // The step is recorded between the two changes: an announcement at each change would
        // come around it.
        const auto twice = [&w] {
            w.entry.setReadout("8");
            w.heard << QStringLiteral("step");
            w.entry.setReadout("9");
        };
        switch (c.through) {
            case Through::Command:
                w.commands.command(w.command, twice);
                w.command->click();
                break;
            case Through::Choice:
                w.commands.connectChoice(w.choice, twice);
                w.choice->setChecked(true);
                break;
            case Through::NoHandler:
                twice();
                break;
        }
        QStringList expected;
        for (const char* line : c.heard) expected << QString::fromUtf8(line);
        EXPECT_EQ(w.heard, expected);
    }
}

TEST(Keypad, AHandlerInsideAnotherAnnouncesOnlyWhenTheOuterHasReturned) {
    // The calculator's currency entries turn Permuter off, whose handler clears the entry within
    // theirs.
    struct Case {
        const char* what;
        const char* outer;  // what the command writes before the choice clears it
        const char* after;  // and after
        std::vector<const char*> heard;
    } cases[] = {
        // Back to the readout last announced: nothing new to say.
        {"cleared", "5,", nullptr, {"after the choice"}},
        {"written again", "5,", "3,", {"after the choice", "readout 3,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeypadWindow w;
        w.choice->setChecked(true);
        w.commands.connectChoice(w.choice, [&w] { w.entry.initialise(); });
        w.commands.command(w.command, [&w, &c] {
            w.entry.setReadout(c.outer);
            w.choice->setChecked(false);
            w.heard << QStringLiteral("after the choice");
            if (c.after) w.entry.setReadout(c.after);
        });
        w.command->click();
        QStringList expected;
        for (const char* line : c.heard) expected << QString::fromUtf8(line);
        EXPECT_EQ(w.heard, expected);
    }
}

TEST(Keypad, AClickOnAHiddenWindowKeysNothing) {
    KeypadWindow w;
    w.window.hide();
    w.key('5')->click();
    EXPECT_EQ(w.entry.Readout, "0,");
    EXPECT_TRUE(w.heard.isEmpty());
}

}  // namespace
}  // namespace quorvel
