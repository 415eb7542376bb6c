// The commands of a window: when a click runs its handler, and how the keyboard clicks buttons.
#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace quorvel {

// Every command button and menu entry of a window is connected through one Commands object, made
// by the window for itself, and runs its handler under one rule:
//
// - The window is shown. The window system still delivers a click it queued before the window
//   closed or hid itself (the second half of a fast double click): a closed window opens no
//   second window, and a panel or the editor behind the print sheet (hidden, or marked with
//   behindSheet() before the sheet opens) keeps its state.
// - No other command of the window is running. A command's box (the editor's quit question, a
//   failed save's report) or popup (the main window's choices) runs an event loop of its own, in
//   which the window's timers still fire: a click that lands then would run a second handler of
//   the window under the first one. It is dropped.
// - Clicks started before a box or popup opened wait until it has closed: HeldClicks, which every
//   message box and the popups of choose() put up for as long as they are open.
//
// The keyboard, for every push button of the window (its keypads' keys as well as its commands),
// once the window is shown:
//
// - Return and the keypad's Enter click the focused button, as Space does. No button is a
//   default, so Enter never reaches a button that does not have the focus; the message boxes are
//   other windows and keep their own default button.
// - An access key (Alt and the underlined letter) clicks its button at once; the button then
//   shows pressed for a moment. Qt would show the pressed look first and click only 100 ms later,
//   which delays every window switch. A letter shared by two buttons only moves the focus, as Qt
//   has it. The letters of menus and popups trigger their entries at once already.
// - A popup leaves the focused button as it looks: the focus stays on it while the popup has the
//   keys, so the repaint Qt asks for when the popup opens and closes is skipped.
class Commands final : public QObject {
public:
    using Handler = std::function<void()>;

    // Commands of `window`, which owns this object.
    explicit Commands(QWidget& window);

    // Runs `handler` on the button's click, under the rule.
    void connect(QAbstractButton* button, Handler handler);
    // Runs `handler` when the menu entry is triggered, under the rule.
    void connect(QAction* entry, Handler handler);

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

    // Shows a popup of the running command at the mouse pointer and returns the entry chosen;
    // nothing when the popup was dismissed, or when the window has meanwhile closed or hidden.
    QAction* choose(QMenu& popup);

    // The window gives way to the print sheet: its commands do nothing until it shows again.
    void behindSheet() { m_behindSheet = true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts() const;
    void run(const Handler& handler);
    void takeKeys();
    bool clickAtOnce(QAbstractButton& button);

    QWidget& m_window;
    bool m_behindSheet = false;
    int m_running = 0;
};

}  // namespace quorvel
