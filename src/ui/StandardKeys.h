// The desktop's standard keys of a window, bound as Qt binds shortcuts.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QWidget;

namespace quorvel {

// The desktop's keys for a standard key; where the desktop gives none for Quit (a desktop whose
// programs quit by closing their windows), Ctrl+Q, as the common shortcut tables have it.
QList<QKeySequence> desktopKeys(QKeySequence::StandardKey key);

// The standard keys of one window (Print, Save, Close, Quit, Cancel, Copy, Paste, Open): a
// QShortcut for each in the window's context, so that a key pressed while a message box or a
// popup is open is theirs. Held down, a key acts once. A key sequence that two standard keys
// share on a desktop acts for the one bound first, where two shortcuts would cancel each other.
class StandardKeys final : public QObject {
public:
    using Activated = std::function<void()>;

    // The keys of `window`, which owns this object.
    explicit StandardKeys(QWidget& window);

    // `activated` runs when `key` is pressed in the window.
    void bind(QKeySequence::StandardKey key, Activated activated);

private:
    QWidget& m_window;
    QList<QKeySequence> m_bound;
};

}  // namespace quorvel
