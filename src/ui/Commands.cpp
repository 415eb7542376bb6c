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

// A key typed as it is: Shift gives the digits of a French keyboard and the "*" of an English
// one, and the numeric keypad is only marked. With Ctrl, Alt or Meta it is a shortcut.
bool isTyped(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

Commands::Commands(QWidget& window)
    : QObject(&window), m_window(window), m_standardKeys(new StandardKeys(window)) {
    m_window.installEventFilter(this);
}

void Commands::command(QAbstractButton* button, Handler handler) {
    // A key under the rule that Enter also clicks.
    m_commandButtons.emplace_back(button);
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

void Commands::typeKey(Qt::Key key, QAbstractButton* button) { m_typed.emplace_back(key, button); }

void Commands::typeKey(Qt::Key key, Handler handler) {
    m_keyHandlers.push_back({key, std::move(handler)});
}

void Commands::standardKey(QKeySequence::StandardKey key, QAbstractButton* button) {
    m_standardKeys->bind(key, [this, button = QPointer<QAbstractButton>(button)] {
        if (!button) return;
        m_enterClicks = false;
        clickAtOnce(*button);
    });
}

void Commands::standardKey(QKeySequence::StandardKey key, Handler handler, Keying keying) {
    m_standardKeys->bind(key, [this, handler = std::move(handler), keying] {
        if (keying == Keying::Entry) m_enterClicks = false;
        run(handler);
    });
}

void Commands::contextMenu(Handler handler) { m_contextMenu = std::move(handler); }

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

QAbstractButton* Commands::typedButton(const QKeyEvent& key) const {
    if (!isTyped(key)) return nullptr;
    for (const auto& [typed, button] : m_typed)
        if (typed == key.key() && button) return button;
    return nullptr;
}

const Commands::KeyHandler* Commands::keyHandler(const QKeyEvent& key) const {
    if (!isTyped(key)) return nullptr;
    for (const KeyHandler& entry : m_keyHandlers)
        if (entry.typed == key.key()) return &entry;
    return nullptr;
}

bool Commands::isCommand(QObject* object) const {
    for (const QPointer<QAbstractButton>& button : m_commandButtons)
        if (button == object) return true;
    return false;
}

bool Commands::isMenuKey(const QKeyEvent& key) const {
    if (!m_contextMenu) return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool Commands::keyPressed(QObject* watched, const QKeyEvent& key) {
    if (isMenuKey(key)) {
        if (!key.isAutoRepeat()) run(m_contextMenu);
        return true;
    }
    if (const KeyHandler* handler = keyHandler(key)) {
        m_enterClicks = false;
        run(handler->handler);
        return true;
    }
    QAbstractButton* typed = typedButton(key);
    const bool enter = isEnterKey(key) && qobject_cast<QPushButton*>(watched);
    if (!typed && !enter) return false;
    // Held down, a key clicks once, as Space does.
    if (key.isAutoRepeat()) return true;
    if (typed) {
        m_enterClicks = false;
        return clickAtOnce(*typed);
    }
    // Enter on a focused command clicks it, unless a key was typed since the focus came to it; on
    // a focused key it does nothing.
    return isCommand(watched) && m_enterClicks
               ? clickAtOnce(*static_cast<QAbstractButton*>(watched))
               : true;
}

bool Commands::keyReleased(QObject* watched, const QKeyEvent& key) {
    return isMenuKey(key) || keyHandler(key) || typedButton(key) ||
           (isEnterKey(key) && qobject_cast<QPushButton*>(watched));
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
                if (!m_contextMenu) return false;
                // The X11 platform sends one for the Menu key, ahead of the key itself, which
                // opens the menu: a second one would open when the first closes.
                if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
                    run(m_contextMenu);
                return true;
            default:
                return false;
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button) return false;
    switch (event->type()) {
        // A typed key goes to the focused button first: it is taken there, before the button
        // could take Escape for itself.
        case QEvent::KeyPress:
            return keyPressed(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            return keyReleased(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            // The user moved the focus (the window's own return to its focused control, when it
            // becomes active again, is no move): Enter clicks the command it reached.
            if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_enterClicks = true;
            [[fallthrough]];
        case QEvent::FocusOut:
            // A popup takes the keys but leaves the focus where it is: Qt tells the focused
            // button when one opens and closes, and the button asks to be drawn again, looking as
            // it does. That repaint, with whatever it overlaps, would come before the popup's own.
            return qobject_cast<QPushButton*>(button) &&
                   static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        case QEvent::Shortcut:
            // A letter shared by two buttons goes to Qt, which moves the focus between them.
            if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
            return clickAtOnce(*button);
        default:
            return false;
    }
}

}  // namespace quorvel
