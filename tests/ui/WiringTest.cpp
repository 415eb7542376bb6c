// Every window wires its controls through its Commands: once a window is made, no signal of its
// buttons, button groups and menu entries reaches anything but the window's Commands, its
// keypad, and the menus and action groups that Qt connects an entry to itself. The connections
// are read from the controls, so a control wired by hand is found whatever signal it names
// (clicked, pressed, released, buttonClicked...) and however the connection is written.
// Wired through Commands, every command of every window then drops a click that reaches it
// hidden, which a control wired as a choice would not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintRequest.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "shell/MenuHost.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"
#include "ui/Commands.h"
#include "ui/Keypad.h"

namespace quorvel {
namespace {

// Whether a signal of `sender` reaches any receiver. QObject tells this only to the sender
// itself; a pointer to the member, formed through a class of our own, asks it from outside.
struct SignalProbe : QObject {
    static bool connected(const QObject& sender, const QMetaMethod& signal) {
        const auto isConnected = &SignalProbe::isSignalConnected;
        return (sender.*isConnected)(signal);
    }
};

// A control of the window's own. Qt wires the ones it makes itself: the children it names
// "qt_..." (a menu bar's extension button) and the entry that stands for a menu in its menu bar.
bool isControl(const QObject& object) {
    if (object.objectName().startsWith(QLatin1String("qt_"))) return false;
    if (const auto* entry = qobject_cast<const QAction*>(&object))
        return !(entry->menu() && entry->menu()->menuAction() == entry);
    return object.inherits("QAbstractButton") || object.inherits("QButtonGroup");
}

// The signals of the control's own classes (clicked, pressed, triggered, idClicked...), not
// those every object or widget has.
std::vector<QMetaMethod> controlSignals(const QObject& control) {
    std::vector<QMetaMethod> found;
    const QMetaObject* meta = control.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QMetaObject* declaredBy = method.enclosingMetaObject();
        if (method.methodType() == QMetaMethod::Signal &&
            (declaredBy->inherits(&QAbstractButton::staticMetaObject) ||
             declaredBy->inherits(&QButtonGroup::staticMetaObject) ||
             declaredBy->inherits(&QAction::staticMetaObject)))
            found.push_back(method);
    }
    return found;
}

// The signals of the window's controls (and of those of `more`, windows it owns apart) that
// reach something else than Commands, a Keypad, or what Qt connects an entry to (the menus and
// the action group it is in): "cmdX pressed()".
std::vector<std::string> wiredByHand(QWidget& window, const std::vector<QWidget*>& more = {}) {
    std::vector<QObject*> everything{&window};
    for (QWidget* other : more) everything.push_back(other);
    std::vector<QObject*> allowed;
    std::vector<QObject*> controls;
    for (QObject* root : std::vector<QObject*>(everything)) {
        for (QObject* object : root->findChildren<QObject*>()) {
            if (dynamic_cast<Commands*>(object) || qobject_cast<Keypad*>(object))
                allowed.push_back(object);
            if (isControl(*object)) controls.push_back(object);
        }
    }
    std::vector<std::string> found;
    for (QObject* control : controls) {
        for (QObject* receiver : allowed) QObject::disconnect(control, nullptr, receiver, nullptr);
        if (auto* entry = qobject_cast<QAction*>(control)) {
            for (QObject* user : entry->associatedObjects())
                QObject::disconnect(entry, nullptr, user, nullptr);
            if (entry->actionGroup())
                QObject::disconnect(entry, nullptr, entry->actionGroup(), nullptr);
        }
        for (const QMetaMethod& signal : controlSignals(*control))
            if (SignalProbe::connected(*control, signal))
                found.push_back(control->objectName().toStdString() + " " +
                                signal.methodSignature().toStdString());
    }
    return found;
}

TEST(Wiring, EveryWindowWiresItsControlsThroughItsCommandsOnly) {
    test::TestContext t;
    t.folder.write(test::defaultRatesFile());
    test::RecordingNavigator navigator;
    struct Case {
        const char* window;
        std::function<std::vector<std::string>()> wiring;
    } cases[] = {
        {"main window",
         [&] {
             MenuHost menus;
             MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });
             return wiredByHand(window, {&menus});
         }},
        {"panels",
         [&] {
             std::vector<std::string> found;
             for (int base : {EUR, FFR, USD, DEM}) {
                 ConversionPanel panel(base, t.context, navigator);
                 for (const std::string& signal : wiredByHand(panel))
                     found.push_back(panel.objectName().toStdString() + ": " + signal);
             }
             return found;
         }},
        {"calculator",
         [&] {
             t.context.calcTarget = CalcTarget::Franc;
             CalculatorWindow calculator(t.context, navigator);
             return wiredByHand(calculator);
         }},
        {"rate editor",
         [&] {
             RateEditor editor(t.context, navigator);
             return wiredByHand(editor);
         }},
        {"print sheet",
         [&] {
             fillPrintRequest(t.context.printRequest, Opener::Euro, {});
             PrintSheet sheet(t.context, navigator);
             return wiredByHand(sheet);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(c.wiring(), std::vector<std::string>{});
    }
}

// The probe sees a wiring of each kind that Commands does not make.
TEST(Wiring, AControlWiredByHandIsFoundWhateverItsSignal) {
    struct Case {
        const char* wiring;
        std::function<void(QWidget& window, QPushButton& button, QButtonGroup& group)> wire;
        std::vector<std::string> found;
    } cases[] = {
        {"pressed, to the window",
         [](QWidget& window, QPushButton& button, QButtonGroup&) {
             QObject::connect(&button, &QAbstractButton::pressed, &window, [] {});
         },
         {"cmdX pressed()"}},
        {"released, with no context",
         [](QWidget&, QPushButton& button, QButtonGroup&) {
             QObject::connect(&button, &QAbstractButton::released, [] {});
         },
         {"cmdX released()"}},
        {"a group's buttonClicked",
         [](QWidget& window, QPushButton&, QButtonGroup& group) {
             QObject::connect(&group, &QButtonGroup::buttonClicked, &window, [] {});
         },
         {"keys buttonClicked(QAbstractButton*)"}},
        {"clicked by its name",
         [](QWidget& window, QPushButton& button, QButtonGroup&) {
             QObject::connect(&button, SIGNAL(clicked()), &window, SLOT(close()));
         },
         // The signal with its default argument left out is a signal of its own too.
         {"cmdX clicked(bool)", "cmdX clicked()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wiring);
        QWidget window;
        auto* button = new QPushButton(&window);
        button->setObjectName(QStringLiteral("cmdX"));
        auto* group = new QButtonGroup(&window);
        group->setObjectName(QStringLiteral("keys"));
        group->addButton(button);
        Commands commands(window);
        commands.command(button, [] {});
        EXPECT_EQ(wiredByHand(window), std::vector<std::string>{});
        c.wire(window, *button, *group);
        EXPECT_EQ(wiredByHand(window), c.found);
    }
}

// Every window of the program under the rule: a click the window system still delivers after
// the window hid or closed itself (the second half of a fast double click, an access key's late
// click) on any of its commands, keys or menu entries opens no window, shows no box, prints
// nothing and changes no label (a panel's amount behind the sheet stays as it was). The choices
// follow their controls whatever the rule, and are left out.
TEST(Wiring, NoCommandOfAWindowThatHidActs) {
    test::TestContext t;
    t.folder.write(test::defaultRatesFile());
    test::RecordingNavigator navigator;
    MenuHost menus;
    const auto makeMain = [&]() -> std::unique_ptr<QWidget> {
        return std::make_unique<MainWindow>(t.context, navigator,
                                            [&]() -> MenuHost& { return menus; });
    };
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"main window", makeMain},
        {"panel", [&] { return std::make_unique<ConversionPanel>(FFR, t.context, navigator); }},
        {"calculator",
         [&] {
             t.context.calcTarget = CalcTarget::Franc;
             return std::make_unique<CalculatorWindow>(t.context, navigator);
         }},
        {"rate editor", [&] { return std::make_unique<RateEditor>(t.context, navigator); }},
        {"print sheet",
         [&] {
             fillPrintRequest(t.context.printRequest, Opener::Euro, {});
             return std::make_unique<PrintSheet>(t.context, navigator);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        test::activate(*window);
        // An amount keyed, for a panel's or the calculator's readout to keep.
        if (auto* seven = window->findChild<QPushButton*>(QStringLiteral("Number(7)")))
            seven->click();
        window->hide();
        navigator.calls.clear();
        t.dialogs.boxes.clear();
        std::vector<QString> labels;
        for (const QLabel* label : window->findChildren<QLabel*>()) labels.push_back(label->text());

        int clicked = 0;
        for (QAbstractButton* control : window->findChildren<QAbstractButton*>()) {
            if (control->window() != window.get() || qobject_cast<QRadioButton*>(control) ||
                qobject_cast<QCheckBox*>(control))
                continue;
            control->click();
            ++clicked;
        }
        for (QAction* entry : window->findChildren<QAction*>())
            if (!entry->menu() && !entry->isSeparator()) entry->trigger();
        EXPECT_GE(clicked, 2);

        EXPECT_EQ(navigator.calls, std::vector<std::string>{});
        EXPECT_TRUE(t.dialogs.boxes.empty());
        EXPECT_TRUE(t.printer.pages.empty());
        std::vector<QString> after;
        for (const QLabel* label : window->findChildren<QLabel*>()) after.push_back(label->text());
        EXPECT_EQ(after, labels);
    }
}

}  // namespace
}  // namespace quorvel
