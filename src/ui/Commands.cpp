// One rule for the command clicks of a window, and the keys that click its buttons.
#include "ui/Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>

#include "ui/HeldClicks.h"

namespace quorvel {

Commands::Commands(QWidget& window)
    : QObject(&window),
      m_window(window),
      m_standardKeys(new StandardKeys(window)),
      m_typed([this](const Handler& handler) { run(handler); }, m_enter),
      m_menuKeys([this](const Handler& handler) { run(handler); }) {
    m_window.installEventFilter(this);
}

void Commands::command(QAbstractButton* button, Handler handler) {
    // A key under the rule that Enter also clicks.
    m_enter.addCommand(button);
    connectKey(button, std::move(handler));
}

void Commands::connectKey(QAbstractButton* key, Handler handler) {
    QObject::connect(key, &QAbstractButton::clicked, this, guarded(std::move(handler)));
}

void Commands::connectChoice(QAbstractButton* choice, Handler handler) {
    // A check box changes its value also when the program sets it: its toggles; an option
    // button is clicked again when it is already on: its clicks.
    const auto follow = [this, handler = std::move(handler)] { handle(handler); };
    if (choice->isCheckable() && !choice->autoExclusive())
        QObject::connect(choice, &QAbstractButton::toggled, this, follow);
    else
        QObject::connect(choice, &QAbstractButton::clicked, this, follow);
}

void Commands::typeKey(Qt::Key key, QAbstractButton* button) { m_typed.add(key, button); }

void Commands::typeKey(Qt::Key key, Handler handler) { m_typed.add(key, std::move(handler)); }

void Commands::standardKey(QKeySequence::StandardKey key, QAbstractButton* button) {
    m_standardKeys->bind(key, [this, button = QPointer<QAbstractButton>(button)] {
        if (!button) return;
        m_enter.keyed();
        clickAtOnce(*button);
    });
}

void Commands::standardKey(QKeySequence::StandardKey key, Handler handler, Keying keying) {
    m_standardKeys->bind(key, [this, handler = std::move(handler), keying] {
        if (keying == Keying::Entry) m_enter.keyed();
        run(handler);
    });
}

void Commands::contextMenu(Handler handler) { m_menuKeys.set(std::move(handler)); }

void Commands::command(QAction* entry, Handler handler) {
    QObject::connect(entry, &QAction::triggered, this, guarded(std::move(handler)));
}

bool Commands::accepts() const { return m_window.isVisible() && m_running == 0; }

void Commands::run(const Handler& handler) {
    if (!accepts()) return;
    // A window is deleted only once its handler has returned (WA_DeleteOnClose), and this object
    // with it; the guard covers a window deleted at once all the same.
    const QPointer<Commands> alive(this);
    ++m_running;
    handle(handler);
    if (alive) --m_running;
}

void Commands::handle(const Handler& handler) {
    const QPointer<Commands> alive(this);
    ++m_handling;
    handler();
    if (!alive || --m_handling > 0) return;
    for (const Handler& settled : m_settled) settled();
}

void Commands::afterHandlers(Handler settled) { m_settled.push_back(std::move(settled)); }

QAction* Commands::choose(QMenu& popup) {
    QAction* chosen = nullptr;
    {
        const HeldClicks held(&popup);
        chosen = popup.exec(QCursor::pos());
    }
    return m_window.isVisible() ? chosen : nullptr;
}

void Commands::takeKeys() {
    // The window's own buttons only: a message box is a child of the window it stands over, but a
    // window of its own, and keeps Qt's keys.
    for (QAbstractButton* button : m_window.findChildren<QAbstractButton*>())
        if (button->window() == &m_window) button->installEventFilter(this);
}

bool Commands::keyPressed(QObject* watched, const QKeyEvent& key) {
    return m_menuKeys.press(key) || m_typed.press(key) || m_enter.press(watched, key);
}

bool Commands::keyReleased(QObject* watched, const QKeyEvent& key) const {
    return m_menuKeys.takes(key) || m_typed.takes(key) || EnterRule::takes(watched, key);
}

// The keys no QShortcut can take: a typed key whatever Shift and the numeric keypad (a French
// keyboard gives its digits with Shift), taken before the focused button could take Escape or
// Enter for itself; Enter, which Qt gives a button only as a dialog's default; the access key,
// which Qt clicks only 100 ms later; the focus a popup takes and gives back, which Qt repaints.
bool Commands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        switch (event->type()) {
            case QEvent::Show:
                // Every button exists once the window is shown, the keypads' among them.
                takeKeys();
                return false;
            // The keys typed while no button has the focus, or one of them let pass.
            case QEvent::KeyPress:
                return keyPressed(watched, *static_cast<QKeyEvent*>(event));
            case QEvent::KeyRelease:
                return keyReleased(watched, *static_cast<QKeyEvent*>(event));
            // What no control of the window took for a menu of its own comes to the window.
            case QEvent::ContextMenu:
                return m_menuKeys.contextMenu(*static_cast<QContextMenuEvent*>(event));
            default:
                return false;
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    switch (event->type()) {
        // A typed key goes to the focused button first.
        case QEvent::KeyPress:
            return keyPressed(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            return keyReleased(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            m_enter.focusIn(*static_cast<QFocusEvent*>(event));
            return ButtonTricks::popupFocus(*button, *static_cast<QFocusEvent*>(event));
        case QEvent::FocusOut:
            return ButtonTricks::popupFocus(*button, *static_cast<QFocusEvent*>(event));
        case QEvent::Shortcut:
            return ButtonTricks::accessKey(*button, *static_cast<QShortcutEvent*>(event));
        default:
            return false;
    }
}

}  // namespace quorvel
