// The main window and the navigation between the windows, through the real navigator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "shell/AppNavigator.h"
#include "shell/MainWindow.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"

namespace quorvel {
namespace {

using test::click;
using test::processDeferredDeletes;

QList<QWidget*> visibleWindows() {
    QList<QWidget*> result;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget)) result.append(widget);
    return result;
}

QWidget* onlyVisibleWindow() {
    processDeferredDeletes();
    const QList<QWidget*> windows = visibleWindows();
    return windows.size() == 1 ? windows.front() : nullptr;
}

// The open popup menu, when it is the one of that object name.
QMenu* openPopup(const char* name) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->objectName() == QLatin1String(name) ? menu : nullptr;
}

// The entry of a popup menu by its object name.
QAction* entry(const QMenu& menu, const char* name) {
    for (QAction* action : menu.actions())
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

// Arms a choice in the next popup menu: the item of that object name, or Escape when empty.
void chooseInNextPopup(const QString& itemName) {
    QTimer::singleShot(0, [itemName] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no popup menu is open";
        if (itemName.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        menu->setActiveAction(entry(*menu, qPrintable(itemName)));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

class Navigation : public ::testing::Test {
protected:
    Navigation() {
        t.screen.screenSize = QSize(1000, 700);
        t.folder.write(test::defaultRatesFile());
        navigator.showMain();
    }
    ~Navigation() override { processDeferredDeletes(); }

    test::TestContext t;
    AppNavigator navigator{t.context};
};

TEST_F(Navigation, StartsOnTheCentredMainWindowAlone) {
    QWidget* main = onlyVisibleWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->objectName(), QStringLiteral("frmSommaire"));
    EXPECT_EQ(main->size(), QSize(306, 140));
    EXPECT_EQ(main->pos(), QPoint((1000 - 306) / 2, (700 - 140) / 2));
    EXPECT_TRUE(main->windowTitle().isEmpty());
}

TEST_F(Navigation, EachConversionItemOpensItsPanelAndClosesTheMainWindow) {
    struct Case {
        const char* item;
        const char* panel;
    } cases[] = {{"mnuEuro", "frmEuro"},
                 {"mnuFranc", "frmFranc"},
                 {"mnuDollar", "frmEtats"},
                 {"mnuMark", "frmAllem"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* main = onlyVisibleWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->objectName(), QStringLiteral("frmSommaire"));
        chooseInNextPopup(QLatin1String(c.item));
        click(main, "cmdConversion");
        QWidget* panel = onlyVisibleWindow();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), QLatin1String(c.panel));

        // Leaving the panel brings back a new main window, centred again.
        t.screen.screenSize = QSize(1200, 900);
        click(panel, "cmdQuitter");
        QWidget* back = onlyVisibleWindow();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->objectName(), QStringLiteral("frmSommaire"));
        EXPECT_EQ(back->pos(), QPoint((1200 - 306) / 2, (900 - 140) / 2));
        t.screen.screenSize = QSize(1000, 700);
    }
}

TEST_F(Navigation, CalculetteItemsSetTheTargetBeforeTheCalculatorOpens) {
    struct Case {
        const char* item;
        CalcTarget target;
    } cases[] = {{"mnuFFR", CalcTarget::Franc},
                 {"mnuUSD", CalcTarget::Dollar},
                 {"mnuDEM", CalcTarget::Mark}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* main = onlyVisibleWindow();
        ASSERT_NE(main, nullptr);
        chooseInNextPopup(QLatin1String(c.item));
        click(main, "cmdCalculette");
        EXPECT_EQ(t.context.calcTarget, c.target);
        QWidget* calculator = onlyVisibleWindow();
        ASSERT_NE(calculator, nullptr);
        EXPECT_EQ(calculator->objectName(), QStringLiteral("frmCalc"));
        calculator->close();  // its own way out is tested with the calculator
        navigator.showMain();
    }
}

TEST_F(Navigation, DismissingAPopupLeavesTheMainWindowAsItWas) {
    QWidget* main = onlyVisibleWindow();
    ASSERT_NE(main, nullptr);
    for (const char* button : {"cmdConversion", "cmdCalculette"}) {
        SCOPED_TRACE(button);
        chooseInNextPopup(QString());
        click(main, button);
        EXPECT_EQ(onlyVisibleWindow(), main);
        EXPECT_FALSE(t.context.calcTarget.has_value());
    }
    // frmMenu is created with the first popup and never shown.
    EXPECT_TRUE(main->isVisible());
    QWidget* menus = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("frmMenu")) menus = widget;
    ASSERT_NE(menus, nullptr);
    EXPECT_FALSE(menus->isVisible());
}

TEST_F(Navigation, MiseAJourClosesTheMainWindowThenOpensTheEditor) {
    click(onlyVisibleWindow(), "cmdMAJ");
    QWidget* editor = onlyVisibleWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmMiseajour"));
}

// What the program's windows go through, in order: "show frmEuro", "close frmSommaire", "hide
// frmEuro"... (a window that closes hides too). Menus are not the program's windows.
class WindowChanges final : public QObject {
public:
    WindowChanges() { qApp->installEventFilter(this); }
    ~WindowChanges() override { qApp->removeEventFilter(this); }

    std::vector<std::string> take() { return std::exchange(m_changes, {}); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || qobject_cast<QMenu*>(widget))
            return QObject::eventFilter(watched, event);
        const char* change = event->type() == QEvent::Show    ? "show "
                             : event->type() == QEvent::Hide  ? "hide "
                             : event->type() == QEvent::Close ? "close "
                                                              : nullptr;
        if (change) m_changes.push_back(change + widget->objectName().toStdString());
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<std::string> m_changes;
};

// Every way from one window to another, through the real navigator: the window that is left and
// the one that takes its place change in the way's own order, and one window is visible after.
TEST_F(Navigation, EachWayOutChangesTheTwoWindowsInItsOwnOrder) {
    struct Step {
        const char* window;  // the visible window, where the control is clicked
        const char* control;
        const char* popupItem;  // chosen in the popup that the click opens, or none
        std::vector<std::string> changes;
    } steps[] = {
        {"frmSommaire",
         "cmdConversion",
         "mnuEuro",
         {"show frmEuro", "close frmSommaire", "hide frmSommaire"}},
        {"frmEuro", "cmdImprimer", nullptr, {"hide frmEuro", "show frmImprimer"}},
        {"frmImprimer",
         "cmdAnnuler",
         nullptr,
         {"show frmEuro", "close frmImprimer", "hide frmImprimer"}},
        {"frmEuro", "cmdQuitter", nullptr, {"close frmEuro", "hide frmEuro", "show frmSommaire"}},
        {"frmSommaire",
         "cmdMAJ",
         nullptr,
         {"close frmSommaire", "hide frmSommaire", "show frmMiseajour"}},
        {"frmMiseajour", "cmdImprimer", nullptr, {"show frmImprimer", "hide frmMiseajour"}},
        {"frmImprimer",
         "cmdAnnuler",
         nullptr,
         {"show frmMiseajour", "close frmImprimer", "hide frmImprimer"}},
        {"frmMiseajour",
         "cmdQuitter",
         nullptr,
         {"close frmMiseajour", "hide frmMiseajour", "show frmSommaire"}},
        {"frmSommaire",
         "cmdCalculette",
         "mnuUSD",
         {"show frmCalc", "close frmSommaire", "hide frmSommaire"}},
        {"frmCalc", "cmdQuitter", nullptr, {"close frmCalc", "hide frmCalc", "show frmSommaire"}},
    };
    WindowChanges changes;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.window) + " " + step.control);
        QWidget* window = onlyVisibleWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->objectName(), QLatin1String(step.window));
        changes.take();
        if (step.popupItem) chooseInNextPopup(QLatin1String(step.popupItem));
        if (auto* entry = window->findChild<QAction*>(QLatin1String(step.control)))
            entry->trigger();  // the calculator's Quitter is an entry of its menu
        else
            ASSERT_TRUE(click(window, step.control));
        EXPECT_EQ(changes.take(), step.changes);
        ASSERT_NE(onlyVisibleWindow(), nullptr);
    }
}

TEST_F(Navigation, QuitterOnTheMainWindowEndsTheProgram) {
    QWidget* main = onlyVisibleWindow();
    ASSERT_NE(main, nullptr);
    // A popup first, so frmMenu is loaded when the program ends.
    chooseInNextPopup(QString());
    click(main, "cmdConversion");
    QTimer::singleShot(0, [main] { click(main, "cmdQuitter"); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(MainWindow, TitleAndButtonsAsDesigned) {
    test::TestContext t;
    test::RecordingNavigator navigator;
    MenuHost menus;
    MainWindow window(t.context, navigator, [&]() -> MenuHost& { return menus; });

    EXPECT_EQ(MainWindow::TitleCaption.size(), 118);
    EXPECT_TRUE(MainWindow::TitleCaption.startsWith(QStringLiteral("       \"QUORVEL\"")));
    EXPECT_FALSE(test::child<QPushButton>(window, "Command1")->isEnabled());
    EXPECT_EQ(test::child<QPushButton>(window, "Command1")->accessibleName(),
              MainWindow::TitleCaption);
    EXPECT_EQ(test::child<QLabel>(window, "Command1Caption")->text(),
              QStringLiteral("\"QUORVEL\" ; le logiciel de\nconversion de l'EURO vers\n"
                             "les autres monnaies"));

    struct Case {
        QPushButton* button;
        const char* caption;
        QRect pixels;  // from the twips: left, top 1380, width, height 420
    } cases[] = {
        {test::child<QPushButton>(window, "cmdCalculette"), "&Calculette", QRect(0, 92, 61, 28)},
        {test::child<QPushButton>(window, "cmdConversion"), "C&onversion", QRect(60, 92, 69, 28)},
        {test::child<QPushButton>(window, "cmdMAJ"), "&Mise à jour", QRect(128, 92, 69, 28)},
        {test::child<QPushButton>(window, "cmdQuitter"), "&Quitter", QRect(248, 92, 56, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.button->geometry(), c.pixels);
    }
    EXPECT_EQ(test::child<QPushButton>(window, "Command1")->geometry(), QRect(0, 21, 304, 73));

    // The twenty flags, in table order: EUR at the top left, JPY at the bottom right, the
    // bottom row cut by the lower edge, the buttons in front of them.
    EXPECT_EQ(test::child<QLabel>(window, "Image8")->accessibleName(), QStringLiteral("CEE"));
    EXPECT_EQ(test::child<QLabel>(window, "Image8")->geometry(), QRect(0, -6, 32, 32));
    EXPECT_EQ(test::child<QLabel>(window, "Image18")->accessibleName(), QStringLiteral("Japon"));
    EXPECT_EQ(test::child<QLabel>(window, "Image18")->geometry(), QRect(273, 114, 32, 32));
    EXPECT_EQ(test::child<QLabel>(window, "Image21")->accessibleName(),
              QStringLiteral("Gde-Bretagne"));
    EXPECT_EQ(window.childAt(QPoint(10, 100)), test::child<QPushButton>(window, "cmdCalculette"));
}

// A main window on its own, shown, with a navigator that records where it leads.
class LoneMainWindow : public ::testing::Test {
protected:
    LoneMainWindow() {
        window = new MainWindow(t.context, navigator, [this]() -> MenuHost& { return menus; });
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    ~LoneMainWindow() override {
        delete window.data();
        processDeferredDeletes();
    }

    test::TestContext t;
    test::RecordingNavigator navigator;
    MenuHost menus;
    QPointer<MainWindow> window;
};

TEST_F(LoneMainWindow, PopupItemsLeadWhereTheyShould) {
    window->onConversionItem(DEM);
    window->show();
    window->onCalculetteItem(CalcTarget::Dollar);
    window->show();
    window->onCmdMAJClicked();
    EXPECT_EQ(navigator.calls,
              (std::vector<std::string>{"openPanel 3", "openCalculator", "openEditor"}));
    EXPECT_EQ(t.context.calcTarget, CalcTarget::Dollar);
}

TEST_F(LoneMainWindow, AClickStartedBeforeAPopupOpensNoSecondPopup) {
    // Alt+C then Alt+O at once: the first access key's click comes due while the second's popup
    // is open. The closed window stays (the fixture deletes it) for the held click to land on.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QPushButton* calculette = test::child<QPushButton>(*window, "cmdCalculette");
    QSignalSpy calculetteClicks(calculette, &QAbstractButton::clicked);
    test::child<QPushButton>(*window, "cmdCalculette")->animateClick();
    bool secondPopup = false;
    bool heldWhileOpen = false;
    QTimer::singleShot(0, [&] {
        // Should the calculator's popup open over the conversion popup, leave it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup && popup->objectName() == QStringLiteral("mnuCalculette")) {
                secondPopup = true;
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        watch.start(10);
        {
            test::TimerEvents calculetteTimer(*calculette);
            heldWhileOpen = QTest::qWaitFor([&] { return calculetteTimer.count > 0; }, 5000);
        }
        QMenu* menu = openPopup("mnuConversion");
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(entry(*menu, "mnuFranc"));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    click(window, "cmdConversion");
    ASSERT_TRUE(heldWhileOpen) << "the animated click never came due while the popup was open";
    EXPECT_FALSE(secondPopup);
    EXPECT_EQ(calculetteClicks.count(), 0) << "the held click landed while the popup was open";
    // The held click lands on the closed main window and opens nothing more.
    ASSERT_FALSE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return calculetteClicks.count() == 1; }, 5000))
        << "the held click never landed";
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"openPanel 1"});
}

// Alt+O opens the popup at once, and the letter of an entry chooses it at once: the panel has
// opened when the key press returns. Alt+Q ends the program as soon as it is pressed.
TEST_F(LoneMainWindow, AccessKeysAndThePopupsLettersActAtOnce) {
    test::activate(*window);
    int triggeredAtTheLetter = -1;
    QTimer::singleShot(0, [&] {
        QMenu* menu = openPopup("mnuConversion");
        ASSERT_NE(menu, nullptr);
        int triggered = 0;
        QObject::connect(entry(*menu, "mnuDollar"), &QAction::triggered, menu,
                         [&triggered] { ++triggered; });
        QTest::keyPress(menu, Qt::Key_D);
        triggeredAtTheLetter = triggered;
    });
    QTest::keyPress(window, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(triggeredAtTheLetter, 1);
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"openPanel 2"});
    QTest::keyRelease(window, Qt::Key_O, Qt::AltModifier);

    window->show();
    test::activate(*window);
    QTest::keyPress(window, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(navigator.calls, (std::vector<std::string>{"openPanel 2", "quit"}));
}

// Counts the paints of a window and of everything in it. A widget of the counter's own, one pixel
// in the window's corner, tells when the window has drawn what it was asked to: settle() asks for
// that pixel and waits for its paint, which comes with every paint asked for before it. The
// paints of that pixel are not counted.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& window) : m_window(window), m_mark(new QWidget(&window)) {
        m_mark->setGeometry(0, 0, 1, 1);
        m_mark->show();
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override {
        qApp->removeEventFilter(this);
        delete m_mark;
    }
    int count = 0;

    // Waits until the window has drawn everything asked of it so far; false when it never does.
    bool settle() {
        const int before = m_markPaints;
        m_mark->update();
        return QTest::qWaitFor([&] { return m_markPaints > before; }, 5000);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &m_window) return false;
        const QRect painted = static_cast<QPaintEvent*>(event)->rect().translated(
            widget->mapTo(&m_window, QPoint(0, 0)));
        if (widget == m_mark)
            ++m_markPaints;
        else if (!m_mark->geometry().contains(painted))
            ++count;
        return false;
    }

private:
    QWidget& m_window;
    QWidget* m_mark;
    int m_markPaints = 0;
};

// The popup keeps the focus on the button that had it, which looks the same meanwhile: nothing
// of the window is drawn again when the popup opens, nor when it closes.
TEST_F(LoneMainWindow, APopupDrawsNothingOfTheWindowAgain) {
    test::activate(*window);
    test::child<QPushButton>(*window, "cmdCalculette")->setFocus();
    PaintCounter counter(*window);
    ASSERT_TRUE(counter.settle()) << "the window is never drawn";
    const QImage before = window->grab().toImage();
    QWidget* focusedMeanwhile = nullptr;
    QImage meanwhile;
    bool settledMeanwhile = false;
    counter.count = 0;
    QTimer::singleShot(0, [&] {
        settledMeanwhile = counter.settle();
        focusedMeanwhile = QApplication::focusWidget();
        // The picture is drawn anew, widget by widget: those paints are the test's own.
        const int drawnSoFar = counter.count;
        meanwhile = window->grab().toImage();
        counter.count = drawnSoFar;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    window->onCmdConversionClicked();
    ASSERT_TRUE(settledMeanwhile) << "the window is never drawn while the popup is open";
    ASSERT_TRUE(counter.settle()) << "the window is never drawn once the popup has closed";
    const int paints = counter.count;
    EXPECT_EQ(focusedMeanwhile, test::child<QPushButton>(*window, "cmdCalculette"));
    EXPECT_EQ(meanwhile, before);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(QApplication::focusWidget(), test::child<QPushButton>(*window, "cmdCalculette"));
}

TEST_F(LoneMainWindow, EnterClicksTheFocusedButton) {
    test::activate(*window);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        test::child<QPushButton>(*window, "cmdQuitter")->setFocus();
        QTest::keyClick(test::child<QPushButton>(*window, "cmdQuitter"), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(navigator.calls, (std::vector<std::string>{"quit", "quit"}));
}

}  // namespace
}  // namespace quorvel
