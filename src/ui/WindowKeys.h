// The keys of a window beside its standard keys: typed keys, Enter, the context menu's keys and
// the access keys, each its own small rule. Commands holds them and gives them the window's keys.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QObject;
class QShortcutEvent;

namespace quorvel {

// Clicks the button at once, then shows it pressed for a moment, as Qt shows a button its access
// key clicks; a disabled button is not clicked, a button gone with its window shows nothing.
void clickAtOnce(QAbstractButton& button);

// A key typed as it is: Shift gives the digits of a French keyboard and the "*" of an English
// one, and the numeric keypad is only marked. With Ctrl, Alt or Meta it is a shortcut.
bool isTyped(const QKeyEvent& key);

// Return and the keypad's Enter click the focused command, never a key of the window, and no
// command after a key that keys the entry until the focus has moved (Tab, a click): a window
// opens with the focus on "&Quitter", and an amount typed then confirmed with Enter must not
// leave it.
class EnterRule {
public:
    void addCommand(QAbstractButton* button) { m_commands.emplace_back(button); }
    // A key keyed the entry: Enter clicks no command until the focus moves.
    void keyed() { m_clicks = false; }
    // The focus came to a control of the window.
    void focusIn(const QFocusEvent& focus);
    // Enter pressed on `watched`, a button of the window: true when taken.
    bool press(QObject* watched, const QKeyEvent& key);
    static bool takes(QObject* watched, const QKeyEvent& key);

private:
    bool isCommand(const QObject* object) const;

    std::vector<QPointer<QAbstractButton>> m_commands;
    bool m_clicks = true;
};

// The keys typed anywhere in the window that click one of its on-screen keys, or run a handler
// (Backspace), whatever control has the focus.
class TypedKeys {
public:
    using Handler = std::function<void()>;
    using Run = std::function<void(const Handler&)>;

    // `run` runs a handler under the window's rule; `enter` hears of the keys that key the entry.
    TypedKeys(Run run, EnterRule& enter) : m_run(std::move(run)), m_enter(enter) {}

    void add(Qt::Key key, QAbstractButton* button) { m_buttons.emplace_back(key, button); }
    // Runs again while the key is held, as an erasing key repeats in every text field.
    void add(Qt::Key key, Handler handler) { m_handlers.emplace_back(key, std::move(handler)); }

    // True when the key is one of the window's, and taken.
    bool press(const QKeyEvent& key);
    bool takes(const QKeyEvent& key) const;

private:
    QAbstractButton* button(const QKeyEvent& key) const;
    const Handler* handler(const QKeyEvent& key) const;

    Run m_run;
    EnterRule& m_enter;
    std::vector<std::pair<int, QPointer<QAbstractButton>>> m_buttons;
    std::vector<std::pair<int, Handler>> m_handlers;
};

// The keys that ask for a context menu (the Menu key, Shift+F10), and the right button where no
// control takes it for a menu of its own: the window's context menu handler, once per press.
class MenuKeys {
public:
    using Handler = std::function<void()>;
    using Run = std::function<void(const Handler&)>;

    explicit MenuKeys(Run run) : m_run(std::move(run)) {}

    void set(Handler handler) { m_handler = std::move(handler); }
    bool press(const QKeyEvent& key);
    bool takes(const QKeyEvent& key) const;
    // A context menu that reached the window: true when taken.
    bool contextMenu(const QContextMenuEvent& event);

private:
    Run m_run;
    Handler m_handler;
};

// What the window's buttons do beside Qt: an access key clicks at once, and a popup leaves the
// focused button as it looks.
struct ButtonTricks {
    // The button's access key: true when taken.
    static bool accessKey(QAbstractButton& button, const QShortcutEvent& shortcut);
    // The focus leaving or coming back for a popup: true when the button is to ignore it.
    static bool popupFocus(const QAbstractButton& button, const QFocusEvent& focus);
};

}  // namespace quorvel
