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

// Every way from one window to another: the next window shows and the current one goes out of
// sight, both within the running handler, so exactly one window is visible once it returns. The
// order is the way's own: the main window shows a panel or the calculator before it closes, and
// closes before the editor shows; a tool closes before the new main window shows; a panel hides
// before its sheet shows, the editor after; the sheet shows its opener before it closes.
void AppNavigator::handOver(QWidget& current, Leaving leaving, Order order,
                            const std::function<void()>& showNext) {
    const auto goOut = [&current, leaving] {
        if (leaving == Leaving::Close)
            current.close();
        else
            current.hide();
    };
    if (order == Order::CurrentFirst) {
        goOut();
        showNext();
    } else {
        showNext();
        goOut();
    }
}

void AppNavigator::replaceWithMain(QWidget& current) {
    handOver(current, Leaving::Close, Order::CurrentFirst, [this] { showMain(); });
}

void AppNavigator::replaceWithPanel(QWidget& current, int basePosition) {
    handOver(current, Leaving::Close, Order::NextFirst,
             [this, basePosition] { adopt(new ConversionPanel(basePosition, m_context, *this)); });
}

void AppNavigator::replaceWithCalculator(QWidget& current) {
    handOver(current, Leaving::Close, Order::NextFirst,
             [this] { adopt(new CalculatorWindow(m_context, *this)); });
}

void AppNavigator::replaceWithEditor(QWidget& current) {
    // The editor opens with no other window of the program open.
    handOver(current, Leaving::Close, Order::CurrentFirst,
             [this] { adopt(new RateEditor(m_context, *this)); });
}

void AppNavigator::coverWithSheet(QWidget& opener, Cover order) {
    const Order sheetOrder = order == Cover::SheetFirst ? Order::NextFirst : Order::CurrentFirst;
    handOver(opener, Leaving::Hide, sheetOrder, [this, &opener] {
        m_opener = &opener;
        adopt(new PrintSheet(m_context, *this));
    });
}

void AppNavigator::uncover(QWidget& sheet) {
    handOver(sheet, Leaving::Close, Order::NextFirst, [this] {
        if (m_opener) m_opener->show();
        m_opener = nullptr;
    });
}

void AppNavigator::quit() { QCoreApplication::exit(0); }

QList<QWidget*> AppNavigator::windows() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& window : m_windows)
        if (window) result.append(window.data());
    return result;
}

}  // namespace quorvel
