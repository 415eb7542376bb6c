// The command rule of a window, for every way a command can be asked for: a handler runs only
// while its window is shown and no other command of the window runs, and a click started before
// a box opened waits until the box has closed. A choice follows its control whatever the rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/WindowTesting.h"
#include "ui/Commands.h"
#include "ui/HeldClicks.h"
#include "ui/WindowFrame.h"

namespace quorvel {
namespace {

// The windows differ in where their controls sit: on the window itself (a panel, the editor),
// on a client widget inside it (the calculator, below its menu bar), on a window without a
// title bar (the main window).
enum class Kind { ToolWindow, ClientWidget, NoTitleBar };

const char* name(Kind kind) {
    switch (kind) {
        case Kind::ToolWindow:
            return "tool window";
        case Kind::ClientWidget:
            return "controls on a client widget";
        case Kind::NoTitleBar:
            return "no title bar";
    }
    return "";
}

// How the command is asked for.
enum class Input {
    Click,            // the mouse on a command button
    MenuEntry,        // a menu entry triggered
    OnScreenKey,      // the mouse on an on-screen key (connectKey)
    KeypadKey,        // the mouse on a key wired through guarded() (a keypad's button group)
    TypedKey,         // a typed key that clicks its on-screen key
    TypedHandler,     // a typed key that runs a handler (Backspace)
    StandardKey,      // a desktop standard key that clicks its command (Print)
    StandardHandler,  // a desktop standard key that runs a handler (Copy)
    AccessKey,        // Alt and the command's underlined letter
    Enter,            // Return on the focused command
    MenuKey,          // the key that asks for the context menu
    Choice,           // a check box's change
};

const char* name(Input input) {
    switch (input) {
        case Input::Click:
            return "click";
        case Input::MenuEntry:
            return "menu entry";
        case Input::OnScreenKey:
            return "on-screen key";
        case Input::KeypadKey:
            return "keypad key";
        case Input::TypedKey:
            return "typed key";
        case Input::TypedHandler:
            return "typed key's handler";
        case Input::StandardKey:
            return "standard key";
        case Input::StandardHandler:
            return "standard key's handler";
        case Input::AccessKey:
            return "access key";
        case Input::Enter:
            return "Enter";
        case Input::MenuKey:
            return "menu key";
        case Input::Choice:
            return "choice";
    }
    return "";
}

// Where the window is when the input comes.
enum class Situation {
    Shown,
    Hidden,                // a click or key the window system queued before the window hid
    InsideAnotherCommand,  // while another command's handler runs (its box or popup)
    QueuedBeforeABox,      // a click started (Qt's animated click) before another command's box
    QueuedBeforeAPopup,    // the same before another command's popup (Commands::choose)
    Held,                  // a key held down, repeated by the keyboard
    UnderABox,             // a key typed while a box of the window is open, not a command's
};

const char* name(Situation situation) {
    switch (situation) {
        case Situation::Shown:
            return "shown";
        case Situation::Hidden:
            return "hidden";
        case Situation::InsideAnotherCommand:
            return "inside another command";
        case Situation::QueuedBeforeABox:
            return "queued before a box";
        case Situation::QueuedBeforeAPopup:
            return "queued before a popup";
        case Situation::Held:
            return "held";
        case Situation::UnderABox:
            return "under a box";
    }
    return "";
}

// A window of the kind with one control wired for the input, and another command to stand in
// front of it.
class RuleWindow {
public:
    RuleWindow(Kind kind, Input input) : m_input(input) {
        if (kind == Kind::NoTitleBar)
            setupFixedWindow(window, QStringLiteral("frmEssai"), QString(), 4590, 2100,
                             TitleBar::None);
        else
            setupFixedWindow(window, QStringLiteral("frmEssai"), QStringLiteral("Essai"), 4590,
                             2100);
        QWidget* place = &window;
        if (kind == Kind::ClientWidget) {
            place = new QWidget(&window);
            place->setGeometry(0, 20, 306, 120);
        }
        commands = std::make_unique<Commands>(window);
        target = new QPushButton(QStringLiteral("&Commande"), place);
        target->setGeometry(10, 10, 90, 25);
        key = new QPushButton(QStringLiteral("5"), place);
        key->setGeometry(110, 10, 30, 30);
        other = new QPushButton(QStringLiteral("&Autre"), place);
        other->setGeometry(150, 10, 90, 25);
        choice = new QCheckBox(QStringLiteral("Permuter"), place);
        choice->setGeometry(10, 50, 90, 25);
        entry = new QAction(QStringLiteral("Entrée"), &window);
        window.addAction(entry);

        const Commands::Handler count = [this] { ++runs; };
        switch (input) {
            case Input::Click:
            case Input::AccessKey:
            case Input::Enter:
                commands->command(target, count);
                break;
            case Input::MenuEntry:
                commands->command(entry, count);
                break;
            case Input::OnScreenKey:
                commands->connectKey(key, count);
                break;
            case Input::KeypadKey:
                QObject::connect(key, &QAbstractButton::clicked, &window, commands->guarded(count));
                break;
            case Input::TypedKey:
                commands->connectKey(key, count);
                commands->typeKey(Qt::Key_5, key);
                break;
            case Input::TypedHandler:
                commands->typeKey(Qt::Key_Backspace, count);
                break;
            case Input::StandardKey:
                commands->command(target, count);
                commands->standardKey(QKeySequence::Print, target);
                break;
            case Input::StandardHandler:
                commands->standardKey(QKeySequence::Copy, count, Commands::Keying::Nothing);
                break;
            case Input::MenuKey:
                commands->contextMenu(count);
                break;
            case Input::Choice:
                commands->connectChoice(choice, count);
                break;
        }
        commands->command(other, [this] {
            if (m_inside) m_inside();
        });
    }

    void show() {
        window.show();
        test::activate(window);
        // The focus where the input needs it: on the command for Enter, elsewhere for the rest.
        (m_input == Input::Enter ? target : other)->setFocus();
    }

    // The input, as the user gives it.
    void give() {
        switch (m_input) {
            case Input::Click:
                QTest::mouseClick(target, Qt::LeftButton);
                break;
            case Input::MenuEntry:
                entry->trigger();
                break;
            case Input::OnScreenKey:
            case Input::KeypadKey:
                QTest::mouseClick(key, Qt::LeftButton);
                break;
            case Input::Choice:
                QTest::mouseClick(choice, Qt::LeftButton);
                break;
            case Input::TypedKey:
                type(Qt::Key_5);
                break;
            case Input::TypedHandler:
                type(Qt::Key_Backspace);
                break;
            case Input::StandardKey:
                type(Qt::Key_P, Qt::ControlModifier);
                break;
            case Input::StandardHandler:
                type(Qt::Key_C, Qt::ControlModifier);
                break;
            case Input::AccessKey:
                type(Qt::Key_C, Qt::AltModifier);
                break;
            case Input::Enter:
                type(Qt::Key_Return);
                break;
            case Input::MenuKey:
                type(Qt::Key_Menu);
                break;
        }
    }

    // The input reaching a window that has hidden meanwhile: a click lands on its control, a key
    // on the window.
    void giveWhileHidden() {
        switch (m_input) {
            case Input::Click:
            case Input::AccessKey:
            case Input::Enter:
            case Input::StandardKey:
                target->click();
                break;
            case Input::OnScreenKey:
            case Input::KeypadKey:
                key->click();
                break;
            case Input::TypedKey:
                send(Qt::Key_5, Qt::NoModifier);
                break;
            case Input::Choice:
                choice->click();
                break;
            case Input::MenuEntry:
                entry->trigger();
                break;
            case Input::TypedHandler:
                send(Qt::Key_Backspace, Qt::NoModifier);
                break;
            case Input::StandardHandler:
                send(Qt::Key_C, Qt::ControlModifier);
                break;
            case Input::MenuKey:
                send(Qt::Key_Menu, Qt::NoModifier);
                break;
        }
    }

    // The input's key pressed, repeated three times by the keyboard, and released, all through
    // the window system as a held key comes.
    bool hold() {
        Qt::Key held = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        switch (m_input) {
            case Input::TypedKey:
                held = Qt::Key_5;
                break;
            case Input::TypedHandler:
                held = Qt::Key_Backspace;
                break;
            case Input::StandardKey:
                held = Qt::Key_P;
                modifiers = Qt::ControlModifier;
                break;
            case Input::StandardHandler:
                held = Qt::Key_C;
                modifiers = Qt::ControlModifier;
                break;
            case Input::AccessKey:
                held = Qt::Key_C;
                modifiers = Qt::AltModifier;
                break;
            case Input::Enter:
                held = Qt::Key_Return;
                break;
            case Input::MenuKey:
                held = Qt::Key_Menu;
                break;
            default:
                return false;
        }
        QWindow* handle = window.windowHandle();
        // QTest's own entry into the window system, which takes a repeat as the keyboard gives it.
        for (int i = 0; i < 4; ++i)
            qt_handleKeyEvent(handle, QEvent::KeyPress, held, modifiers, QString(),
                              /*autorep=*/i > 0);
        qt_handleKeyEvent(handle, QEvent::KeyRelease, held, modifiers);
        return true;
    }

    // The input's key typed while a box of the window is open (a tick's report): into the box,
    // which has the keys, and into the window, as the window system sends it.
    void typeUnderABox() {
        QMessageBox box(&window);
        box.setText(QStringLiteral("Attendez"));
        bool typed = false;
        QTimer::singleShot(0, &box, [&] {
            QWidget* open = QApplication::activeModalWidget();
            if (open && open->windowHandle()) {
                // The window first: Return answers the box.
                give();
                m_typedInto = open;
                give();
                m_typedInto = nullptr;
                typed = true;
            }
            box.accept();
        });
        box.exec();
        EXPECT_TRUE(typed) << "no box to type into";
    }

    // Starts the animated click of the input's control, which lands 100 ms later.
    bool startAnimatedClick() {
        switch (m_input) {
            case Input::Click:
                target->animateClick();
                return true;
            case Input::OnScreenKey:
            case Input::KeypadKey:
                key->animateClick();
                return true;
            case Input::Choice:
                choice->animateClick();
                return true;
            default:
                return false;
        }
    }

    // Runs `step` inside the other command's handler.
    void insideOther(std::function<void()> step) {
        m_inside = std::move(step);
        QTest::mouseClick(other, Qt::LeftButton);
        m_inside = nullptr;
    }

    QWidget window;
    std::unique_ptr<Commands> commands;
    QPushButton* target;
    QPushButton* key;
    QPushButton* other;
    QCheckBox* choice;
    QAction* entry;
    int runs = 0;

private:
    void type(Qt::Key typed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::type(m_typedInto ? *m_typedInto : window, typed, modifiers);
    }
    void send(Qt::Key typed, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, typed, modifiers);
        QApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, typed, modifiers);
        QApplication::sendEvent(&window, &release);
    }

    Input m_input;
    std::function<void()> m_inside;
    QWidget* m_typedInto = nullptr;
};

// What the handler ran; nothing where the situation cannot happen to the input (a key clicks at
// once, with no animation to queue).
struct Expected {
    int shown;
    int hidden;
    int inside;
    std::optional<int> queued;  // after the box or popup closed; none ran while it was open
    std::optional<int> held;
};

TEST(CommandRule, EveryInputOfEveryWindowKindInEverySituation) {
    const struct {
        Input input;
        Expected expected;
    } rows[] = {
        {Input::Click, {1, 0, 0, 1, std::nullopt}},
        {Input::MenuEntry, {1, 0, 0, std::nullopt, std::nullopt}},
        {Input::OnScreenKey, {1, 0, 0, 1, std::nullopt}},
        {Input::KeypadKey, {1, 0, 0, 1, std::nullopt}},
        // Held down, a key clicks once, as Space does; an erasing key goes on.
        {Input::TypedKey, {1, 0, 0, std::nullopt, 1}},
        {Input::TypedHandler, {1, 0, 0, std::nullopt, 4}},
        {Input::StandardKey, {1, 0, 0, std::nullopt, 1}},
        {Input::StandardHandler, {1, 0, 0, std::nullopt, 1}},
        // An access key is the button's own shortcut, which Qt repeats while it is held.
        {Input::AccessKey, {1, 0, 0, std::nullopt, 4}},
        {Input::Enter, {1, 0, 0, std::nullopt, 1}},
        {Input::MenuKey, {1, 0, 0, std::nullopt, 1}},
        // A choice follows its control: what the window knows agrees with what it shows.
        {Input::Choice, {1, 1, 1, 1, std::nullopt}},
    };
    for (const Kind kind : {Kind::ToolWindow, Kind::ClientWidget, Kind::NoTitleBar}) {
        for (const auto& row : rows) {
            for (const Situation situation :
                 {Situation::Shown, Situation::Hidden, Situation::InsideAnotherCommand,
                  Situation::QueuedBeforeABox, Situation::QueuedBeforeAPopup, Situation::Held,
                  Situation::UnderABox}) {
                const bool queued = situation == Situation::QueuedBeforeABox ||
                                    situation == Situation::QueuedBeforeAPopup;
                if (queued && !row.expected.queued) continue;
                // The keys: what can be held, and typed under a box.
                const bool key = row.expected.held.has_value();
                if ((situation == Situation::Held || situation == Situation::UnderABox) && !key)
                    continue;
                SCOPED_TRACE(std::string(name(kind)) + ", " + name(row.input) + ", " +
                             name(situation));
                RuleWindow w(kind, row.input);
                w.show();
                switch (situation) {
                    case Situation::Shown:
                        w.give();
                        EXPECT_EQ(w.runs, row.expected.shown);
                        break;
                    case Situation::Hidden:
                        w.window.hide();
                        w.giveWhileHidden();
                        EXPECT_EQ(w.runs, row.expected.hidden);
                        break;
                    case Situation::InsideAnotherCommand:
                        w.insideOther([&w] { w.give(); });
                        EXPECT_EQ(w.runs, row.expected.inside);
                        break;
                    case Situation::QueuedBeforeABox: {
                        ASSERT_TRUE(w.startAnimatedClick());
                        int whileOpen = -1;
                        w.insideOther([&w, &whileOpen] {
                            // The box of the other command, as every box of the program is put
                            // up, stays open past the click's 100 ms.
                            QMessageBox box(&w.window);
                            box.setText(QStringLiteral("Attendez"));
                            const HeldClicks held(&box);
                            QTimer::singleShot(300, &box, [&] {
                                whileOpen = w.runs;
                                box.accept();
                            });
                            box.exec();
                        });
                        EXPECT_EQ(whileOpen, 0);
                        QTest::qWait(250);
                        EXPECT_EQ(w.runs, *row.expected.queued);
                        break;
                    }
                    case Situation::QueuedBeforeAPopup: {
                        ASSERT_TRUE(w.startAnimatedClick());
                        int whileOpen = -1;
                        w.insideOther([&w, &whileOpen] {
                            QMenu popup(&w.window);
                            popup.addAction(QStringLiteral("Euro"));
                            QTimer::singleShot(300, &popup, [&] {
                                whileOpen = w.runs;
                                popup.close();
                            });
                            EXPECT_EQ(w.commands->choose(popup), nullptr);
                        });
                        EXPECT_EQ(whileOpen, 0);
                        QTest::qWait(250);
                        EXPECT_EQ(w.runs, *row.expected.queued);
                        break;
                    }
                    case Situation::Held:
                        ASSERT_TRUE(w.hold());
                        EXPECT_EQ(w.runs, *row.expected.held);
                        break;
                    case Situation::UnderABox:
                        // The box's keys are its own.
                        w.typeUnderABox();
                        EXPECT_EQ(w.runs, 0);
                        break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel
