// Creating, showing and closing the windows of the program.
#include "shell/AppNavigator.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "shell/MenuHost.h"

namespace quorvel {

AppNavigator::AppNavigator(AppContext& context) : m_context(context) {}

AppNavigator::~AppNavigator() {
    // Ending the program discards every window still loaded, frmMenu among them, without
    // running their close-time handlers.
    for (const QPointer<QWidget>& window : m_windows) delete window.data();
    delete m_menus;
    delete m_closeFilter;
}

namespace {

// The windows have no close box; a close asked for by the desktop (Alt+F4, a taskbar menu) would
// leave the program running with no window, so only the windows' own buttons close them.
class DesktopCloseFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void AppNavigator::adopt(QWidget* window) {
    if (!m_closeFilter) m_closeFilter = new DesktopCloseFilter;
    window->installEventFilter(m_closeFilter);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_windows.removeAll(QPointer<QWidget>());
    m_windows.append(window);
    window->show();
}

void AppNavigator::showMain() {
    adopt(new MainWindow(m_context, *this, [this]() -> MenuHost& {
        if (!m_menus) m_menus = new MenuHost;
        return *m_menus;
    }));
}

void AppNavigator::openPanel(int basePosition) {
    adopt(new ConversionPanel(basePosition, m_context, *this));
}

void AppNavigator::openCalculator() { adopt(new CalculatorWindow(m_context, *this)); }

void AppNavigator::openEditor() { adopt(new RateEditor(m_context, *this)); }

void AppNavigator::openPrintSheet(QWidget& opener) {
    m_opener = &opener;
    adopt(new PrintSheet(m_context, *this));
}

void AppNavigator::showOpener() {
    if (m_opener) m_opener->show();
    m_opener = nullptr;
}

void AppNavigator::quit() { QCoreApplication::exit(0); }

QList<QWidget*> AppNavigator::windows() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& window : m_windows)
        if (window) result.append(window.data());
    return result;
}

}  // namespace quorvel
