// One rule for the command clicks of a window, and the keys that click its buttons.
#include "ui/Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>

#include "ui/HeldClicks.h"

namespace quorvel {
namespace {

// As long as Qt shows a button pressed when its access key clicks it.
constexpr int PressedLookMs = 100;

bool isEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

Commands::Commands(QWidget& window) : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
}

void Commands::connect(QAbstractButton* button, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, this, guarded(std::move(handler)));
}

void Commands::connect(QAction* entry, Handler handler) {
    QObject::connect(entry, &QAction::triggered, this, guarded(std::move(handler)));
}

bool Commands::accepts() const { return m_window.isVisible() && !m_behindSheet && m_running == 0; }

void Commands::run(const Handler& handler) {
    if (!accepts()) return;
    // A window is deleted only once its handler has returned (WA_DeleteOnClose), and this object
    // with it; the guard covers a window deleted at once all the same.
    const QPointer<Commands> alive(this);
    ++m_running;
    handler();
    if (alive) --m_running;
}

QAction* Commands::choose(QMenu& popup) {
    QAction* chosen = nullptr;
    {
        const HeldClicks held(&popup);
        chosen = popup.exec(QCursor::pos());
    }
    return m_window.isVisible() && !m_behindSheet ? chosen : nullptr;
}

void Commands::takeKeys() {
    // The window's own buttons only: a message box is a child of the window it stands over, but a
    // window of its own, and keeps Qt's keys.
    for (QAbstractButton* button : m_window.findChildren<QAbstractButton*>())
        if (button->window() == &m_window && qobject_cast<QPushButton*>(button))
            button->installEventFilter(this);
}

bool Commands::clickAtOnce(QAbstractButton& button) {
    if (!button.isEnabled()) return true;
    QPointer<QAbstractButton> alive(&button);
    button.click();
    // The pressed look follows the click; a button that has gone with its window shows none.
    if (alive && alive->isVisible() && !alive->isDown()) {
        alive->setDown(true);
        QTimer::singleShot(PressedLookMs, alive.data(), [alive] {
            if (alive) alive->setDown(false);
        });
    }
    return true;
}

bool Commands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Show) {
            m_behindSheet = false;
            // Every button exists once the window is shown, the keypads' among them.
            takeKeys();
        }
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isEnterKey(*key)) return false;
            // Held down, Enter clicks once, as Space does.
            if (key->isAutoRepeat()) return true;
            return clickAtOnce(*button);
        }
        case QEvent::KeyRelease:
            return isEnterKey(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // A popup takes the keys but leaves the focus where it is: Qt tells the focused
            // button when one opens and closes, and the button asks to be drawn again, looking as
            // it did. That repaint, with whatever it overlaps, came before the popup's own.
            return static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        case QEvent::Shortcut:
            // A letter shared by two buttons goes to Qt, which moves the focus between them.
            if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
            return clickAtOnce(*button);
        default:
            return false;
    }
}

}  // namespace quorvel
