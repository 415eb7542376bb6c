// The program's windows as the accessibility bus sees them: each visible window a frame named by
// its title, and nothing hidden left in the application's tree once the popups have been used.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "shell/AppNavigator.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/WindowTesting.h"

namespace quorvel {
namespace {

using test::click;
using test::processDeferredDeletes;

QWidget* onlyVisibleWindow() {
    processDeferredDeletes();
    QWidget* found = nullptr;
    int visible = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget)) {
            found = widget;
            ++visible;
        }
    }
    return visible == 1 ? found : nullptr;
}

// Arms the choice of the item of that object name in the next popup menu.
void chooseInNextPopup(const QString& itemName) {
    QTimer::singleShot(0, [itemName] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no popup menu is open";
        for (QAction* action : menu->actions())
            if (action->objectName() == itemName) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

std::string text(const QString& string) { return string.toStdString(); }

// The application's windows as the bus lists them: each one the window role with that name, and
// none of them hidden. `window` must be among them.
void expectTreeShows(QWidget& window, const QString& name) {
    SCOPED_TRACE(text(window.objectName()));
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    bool listed = false;
    for (int i = 0; i < application->childCount(); ++i) {
        QAccessibleInterface* child = application->child(i);
        ASSERT_NE(child, nullptr);
        const QString objectName = child->object() ? child->object()->objectName() : QString();
        EXPECT_FALSE(child->state().invisible)
            << "a hidden window in the tree: " << text(objectName);
        if (child->object() != &window) continue;
        listed = true;
        EXPECT_EQ(child->role(), QAccessible::Window);
        EXPECT_EQ(text(child->text(QAccessible::Name)), text(name));
    }
    EXPECT_TRUE(listed) << "the window is not in the tree";
    EXPECT_EQ(text(window.windowIconText()), text(name));
}

class AccessibleWindows : public ::testing::Test {
protected:
    AccessibleWindows() {
        t.folder.write(test::defaultRatesFile());
        navigator.showMain();
    }
    ~AccessibleWindows() override { processDeferredDeletes(); }

    // The main window, found again: every way out of a tool window makes a new one.
    QWidget* mainWindow() {
        QWidget* main = onlyVisibleWindow();
        EXPECT_NE(main, nullptr);
        if (main) {
            EXPECT_EQ(text(main->objectName()), "frmSommaire");
        }
        return main;
    }

    test::TestContext t;
    AppNavigator navigator{t.context};
};

// The main window has no caption: it goes by the program's name, as the window system names it.
const QString ProgramName = QStringLiteral("quorvel");

TEST_F(AccessibleWindows, EveryWindowIsAFrameNamedByItsTitleAndThePopupsHostStaysOut) {
    QWidget* main = mainWindow();
    ASSERT_NE(main, nullptr);
    expectTreeShows(*main, ProgramName);

    struct Panel {
        const char* item;
        const char* title;
    } panels[] = {{"mnuEuro", "Euro"},
                  {"mnuFranc", "Franc"},
                  {"mnuDollar", "Dollar"},
                  {"mnuMark", "Deutsche Mark"}};
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.item);
        chooseInNextPopup(QLatin1String(p.item));
        click(mainWindow(), "cmdConversion");
        QWidget* panel = onlyVisibleWindow();
        ASSERT_NE(panel, nullptr);
        expectTreeShows(*panel, QString::fromUtf8(p.title));
        click(panel, "cmdQuitter");
    }

    chooseInNextPopup(QStringLiteral("mnuFFR"));
    click(mainWindow(), "cmdCalculette");
    QWidget* calculator = onlyVisibleWindow();
    ASSERT_NE(calculator, nullptr);
    expectTreeShows(*calculator, QStringLiteral("Calculette"));
    // Minimised, a window goes by its icon name: still its title.
    test::child<QAction>(*calculator, "cmdReduire")->trigger();
    ASSERT_TRUE(calculator->isMinimized());
    QAccessibleInterface* minimised = QAccessible::queryAccessibleInterface(calculator);
    ASSERT_NE(minimised, nullptr);
    EXPECT_EQ(text(minimised->text(QAccessible::Name)), "Calculette");
    EXPECT_EQ(text(calculator->windowIconText()), "Calculette");
    calculator->showNormal();
    test::child<QAction>(*calculator, "cmdQuitter")->trigger();

    click(mainWindow(), "cmdMAJ");
    QWidget* editor = onlyVisibleWindow();
    ASSERT_NE(editor, nullptr);
    expectTreeShows(*editor, QStringLiteral("Modification des taux de change"));

    // The print sheet, over the editor that it hides.
    click(editor, "cmdImprimer");
    QWidget* sheet = onlyVisibleWindow();
    ASSERT_NE(sheet, nullptr);
    QAccessibleInterface* sheetInterface = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_NE(sheetInterface, nullptr);
    EXPECT_EQ(sheetInterface->role(), QAccessible::Window);
    EXPECT_EQ(text(sheetInterface->text(QAccessible::Name)), "Impression");
    EXPECT_EQ(text(sheet->windowIconText()), "Impression");
}

}  // namespace
}  // namespace quorvel
