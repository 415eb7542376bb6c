// Typed keys, Enter, the context menu's keys and the access keys of a window.
#include "ui/WindowKeys.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>

namespace quorvel {
namespace {

// As long as Qt shows a button pressed when its access key clicks it.
constexpr int PressedLookMs = 100;

bool isEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

void clickAtOnce(QAbstractButton& button) {
    if (!button.isEnabled()) return;
    QPointer<QAbstractButton> alive(&button);
    button.click();
    // The pressed look follows the click; a button that has gone with its window shows none.
    if (alive && alive->isVisible() && !alive->isDown()) {
        alive->setDown(true);
        QTimer::singleShot(PressedLookMs, alive.data(), [alive] {
            if (alive) alive->setDown(false);
        });
    }
}

bool isTyped(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

void EnterRule::focusIn(const QFocusEvent& focus) {
    // The user moved the focus (the window's own return to its focused control, when it becomes
    // active again, is no move): Enter clicks the command it reached.
    if (focus.reason() != Qt::ActiveWindowFocusReason && focus.reason() != Qt::PopupFocusReason)
        m_clicks = true;
}

bool EnterRule::takes(QObject* watched, const QKeyEvent& key) {
    return isEnterKey(key) && qobject_cast<QPushButton*>(watched);
}

bool EnterRule::isCommand(const QObject* object) const {
    for (const QPointer<QAbstractButton>& button : m_commands)
        if (button == object) return true;
    return false;
}

bool EnterRule::press(QObject* watched, const QKeyEvent& key) {
    if (!takes(watched, key)) return false;
    // Held down, Enter clicks once, as Space does; on a focused key it does nothing.
    if (key.isAutoRepeat()) return true;
    if (isCommand(watched) && m_clicks) clickAtOnce(*static_cast<QAbstractButton*>(watched));
    return true;
}

QAbstractButton* TypedKeys::button(const QKeyEvent& key) const {
    if (!isTyped(key)) return nullptr;
    for (const auto& [typed, button] : m_buttons)
        if (typed == key.key() && button) return button;
    return nullptr;
}

const TypedKeys::Handler* TypedKeys::handler(const QKeyEvent& key) const {
    if (!isTyped(key)) return nullptr;
    for (const auto& [typed, handler] : m_handlers)
        if (typed == key.key()) return &handler;
    return nullptr;
}

bool TypedKeys::takes(const QKeyEvent& key) const { return handler(key) || button(key); }

bool TypedKeys::press(const QKeyEvent& key) {
    if (const Handler* typed = handler(key)) {
        m_enter.keyed();
        m_run(*typed);
        return true;
    }
    QAbstractButton* typed = button(key);
    if (!typed) return false;
    // Held down, a key clicks once, as Space does.
    if (key.isAutoRepeat()) return true;
    m_enter.keyed();
    clickAtOnce(*typed);
    return true;
}

bool MenuKeys::takes(const QKeyEvent& key) const {
    if (!m_handler) return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool MenuKeys::press(const QKeyEvent& key) {
    if (!takes(key)) return false;
    if (!key.isAutoRepeat()) m_run(m_handler);
    return true;
}

bool MenuKeys::contextMenu(const QContextMenuEvent& event) {
    if (!m_handler) return false;
    // The X11 platform sends one for the Menu key, ahead of the key itself, which opens the menu:
    // a second one would open when the first closes.
    if (event.reason() == QContextMenuEvent::Mouse) m_run(m_handler);
    return true;
}

bool ButtonTricks::accessKey(QAbstractButton& button, const QShortcutEvent& shortcut) {
    // A letter shared by two buttons goes to Qt, which moves the focus between them.
    if (shortcut.isAmbiguous()) return false;
    clickAtOnce(button);
    return true;
}

bool ButtonTricks::popupFocus(const QAbstractButton& button, const QFocusEvent& focus) {
    // A popup takes the keys but leaves the focus where it is: Qt tells the focused button when
    // one opens and closes, and the button asks to be drawn again, looking as it does. That
    // repaint, with whatever it overlaps, would come before the popup's own.
    return qobject_cast<const QPushButton*>(&button) && focus.reason() == Qt::PopupFocusReason;
}

}  // namespace quorvel
