// The commands of a window: when a click runs its handler, and how the keyboard clicks buttons.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/StandardKeys.h"
#include "ui/WindowKeys.h"

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace quorvel {

// Every push button, check box, option button and menu entry of a window is connected through one
// Commands object, made by the window for itself (the keys of a keypad through the Keypad, which
// uses it); no window connects their signals itself (tests/ui/WiringTest). A command runs its
// handler only while its window is shown and no other command of the window runs (a box or popup
// runs an event loop of its own); clicks started before a box or popup opened wait until it has
// closed (HeldClicks). Typed keys, the desktop's standard keys (StandardKeys, Qt's shortcuts in
// the window's context), Enter and access keys click their buttons at once under the same rule;
// Enter clicks no command after a typed key until the focus moves. The rule and the keys in full:
// docs/architecture.md, "How things travel".
class Commands final : public QObject {
public:
    using Handler = std::function<void()>;
    // What the handler of a key does to the entry being keyed: a paste or Backspace keys it, and
    // Enter then clicks no command until the focus moves; a copy leaves it, and Enter, as it was.
    enum class Keying { Entry, Nothing };

    // Commands of `window`, which owns this object.
    explicit Commands(QWidget& window);

    // Runs `handler` on the command button's click, under the rule.
    void command(QAbstractButton* button, Handler handler);
    // Runs `handler` when the menu entry is triggered, under the rule.
    void command(QAction* entry, Handler handler);
    // Runs `handler` on the click of an on-screen key (the calculator's operators and "CE"),
    // under the rule. Enter does not click a key that has the focus.
    void connectKey(QAbstractButton* key, Handler handler);
    // An option button or check box shows its new value before any handler runs, so its
    // handler follows every change of it: at once, also while another command of the window
    // runs (the calculator's currency entries turn Permuter off, which runs Permuter's own
    // steps within theirs) and also when the rule would drop a command. What the window knows
    // then always agrees with what the control shows. `handler` follows the clicks of an option
    // button, and every change of value of a check box, the program's own included.
    void connectChoice(QAbstractButton* choice, Handler handler);

    // `key` typed anywhere in the window clicks `button`, one of its on-screen keys.
    void typeKey(Qt::Key key, QAbstractButton* button);
    // `key` typed anywhere in the window runs `handler` under the rule, and again while it is
    // held, as an erasing key repeats in every text field (Backspace).
    void typeKey(Qt::Key key, Handler handler);
    // The desktop's standard key pressed anywhere in the window clicks the command `button`.
    void standardKey(QKeySequence::StandardKey key, QAbstractButton* button);
    // The desktop's standard key pressed anywhere in the window runs `handler` under the rule
    // (Copy, Paste).
    void standardKey(QKeySequence::StandardKey key, Handler handler, Keying keying);

    // The window's context menu: `handler` runs under the rule on the Menu key, on Shift+F10, and
    // on a context menu asked for with the mouse anywhere in the window where no control takes
    // it for a menu of its own (a figure's "Copier").
    void contextMenu(Handler handler);

    // The handler under the rule, for the clicks a window wires itself (a keypad's keys, through
    // a button group): it takes the arguments of the signal it is connected to, or none.
    template <typename Function>
    auto guarded(Function handler) {
        return [this, handler = std::move(handler)](auto&&... args) {
            if constexpr (std::is_invocable_v<const Function&, decltype(args)...>)
                run([&] { handler(args...); });
            else
                run([&] { handler(); });
        };
    }

    // `settled` runs each time a handler run through this object (a command's, a key's, a
    // choice's) returns while no other one runs, so that what the handler changed is shown once,
    // whichever steps it took (the keypad's readout, after a C that reloads the rate).
    void afterHandlers(Handler settled);
    // True while such a handler runs.
    bool handling() const { return m_handling > 0; }

    // Shows a popup of the running command at the mouse pointer and returns the entry chosen;
    // nothing when the popup was dismissed, or when the window has meanwhile closed or hidden.
    QAction* choose(QMenu& popup);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts() const;
    void run(const Handler& handler);
    void handle(const Handler& handler);
    void takeKeys();
    bool keyPressed(QObject* watched, const QKeyEvent& key);
    bool keyReleased(QObject* watched, const QKeyEvent& key) const;

    QWidget& m_window;
    int m_running = 0;
    // The handlers running, the choices' among them, and what runs once they have all returned.
    int m_handling = 0;
    std::vector<Handler> m_settled;
    // The keys of the window.
    StandardKeys* m_standardKeys;
    EnterRule m_enter;
    TypedKeys m_typed;
    MenuKeys m_menuKeys;
};

}  // namespace quorvel
