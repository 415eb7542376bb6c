// The standard keys of a window as shortcuts in its context.
#include "ui/StandardKeys.h"

#include <QShortcut>
#include <QWidget>
#include <utility>

namespace quorvel {

// Binds a window's standard keys to callbacks: bind asks desktopKeys for the sequences, drops
// those already in m_bound, and gives the rest to one QShortcut.
QList<QKeySequence> desktopKeys(QKeySequence::StandardKey key) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() && key == QKeySequence::Quit)
        keys.append(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    return keys;
}

StandardKeys::StandardKeys(QWidget& window) : QObject(&window), m_window(window) {}

void StandardKeys::bind(QKeySequence::StandardKey key, Activated activated) {
    QList<QKeySequence> keys;
    for (const QKeySequence& sequence : desktopKeys(key))
        if (!m_bound.contains(sequence)) keys.append(sequence);
    // When earlier calls took every sequence, or the desktop has none, the callback is dropped
    // silently.
    if (keys.isEmpty()) return;
    m_bound += keys;
    auto* shortcut = new QShortcut(&m_window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    // With this object as context, the connection ends when it is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, this, std::move(activated));
}

}  // namespace quorvel
