// Fixed windows and centring.
#include "ui/WindowFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include "ui/Flags.h"
#include "ui/Twips.h"

namespace quorvel {

namespace {

// Marks the program's top-level windows for windowInterface.
constexpr char FixedWindowProperty[] = "quorvelFixedWindow";

// Qt gives a top-level window made from a plain QWidget the role of a client area, which the
// accessibility bus shows as a "filler": the program's windows get the window role (a frame on
// the bus) instead. The name stays Qt's: the accessible name when there is one, else the title,
// or the icon text while the window is minimised.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || !widget->property(FixedWindowProperty).toBool()) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void setupFixedWindow(QWidget& window, const QString& objectName, const QString& caption,
                      int clientWidthTwips, int clientHeightTwips, TitleBar titleBar) {
    [[maybe_unused]] static const bool interfaceInstalled = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    // Before anything that makes Qt ask for the window's accessible interface, which it keeps.
    window.setProperty(FixedWindowProperty, true);
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    // The name of the window to screen readers, and to task bars while it is minimised (the icon
    // name): its caption, or for a window without one the program's name, which the window system
    // then shows as its title.
    const QString name = caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
    window.setWindowIconText(name);
    if (caption.isEmpty()) window.setAccessibleName(name);
    window.setWindowIcon(appIcon());
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (titleBar == TitleBar::WithCaption) flags |= Qt::WindowTitleHint;
    window.setWindowFlags(flags);
    window.setFixedSize(twipsSize(clientWidthTwips, clientHeightTwips));
}

namespace {

class WhiteBackground final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), Qt::white);
        }
        return false;
    }
};

}  // namespace

void paintBackgroundWhite(QWidget& window) {
    window.installEventFilter(new WhiteBackground(&window));
}

QPoint centredPosition(const QSize& outerSize, const QSize& screenSize) {
    return QPoint((screenSize.width() - outerSize.width()) / 2,
                  (screenSize.height() - outerSize.height()) / 2);
}

namespace {

// A window manager frames a window only once it maps it: until then the outer size is the client
// size, and a window centred before its first showing sits half its frame off the centre. This
// watcher waits for the first move that comes with the frame (the window manager placing the
// framed window) and centres the window again on its outer size, once. Where nothing frames the
// window (no window manager, or a platform whose margins are there from the start) the outer size
// stays what it was when the window was shown, and the window stays where it is.
class CentreWhenFramed final : public QObject {
public:
    CentreWhenFramed(QWidget& window, QSize screenSize)
        : QObject(&window), m_window(window), m_screenSize(screenSize) {
        setObjectName(name());
        window.installEventFilter(this);
    }

    // Found by name: without a meta-object of its own, a search by type would match any child.
    static QString name() { return QStringLiteral("centreWhenFramed"); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (!m_shownSize.isValid()) m_shownSize = m_window.frameGeometry().size();
                break;
            case QEvent::Move:
                if (m_shownSize.isValid()) {
                    const QSize outer = m_window.frameGeometry().size();
                    if (outer != m_shownSize) {
                        m_window.removeEventFilter(this);
                        deleteLater();
                        m_window.move(centredPosition(outer, m_screenSize));
                    }
                }
                break;
            case QEvent::Hide:
                // Only the first showing is framed anew; a window shown again keeps its place.
                if (m_shownSize.isValid()) {
                    m_window.removeEventFilter(this);
                    deleteLater();
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    QWidget& m_window;
    QSize m_screenSize;
    QSize m_shownSize;
};

}  // namespace

QPoint centredPosition(const QSize& outerSize, ScreenSize screenSize) {
    return centredPosition(outerSize, QSize(screenSize.width, screenSize.height));
}

void centreOnScreen(QWidget& window, const Screen& screen) {
    // move() places the outer top-left corner of a top-level window.
    window.move(centredPosition(window.frameGeometry().size(), screen.size()));
    centreWhenFramed(window, screen);
}

void centreWhenFramed(QWidget& window, const Screen& screen) {
    if (window.isVisible() ||
        window.findChild<QObject*>(CentreWhenFramed::name(), Qt::FindDirectChildrenOnly))
        return;
    const ScreenSize size = screen.size();
    new CentreWhenFramed(window, QSize(size.width, size.height));
}

}  // namespace quorvel
