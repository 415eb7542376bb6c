// A paste that waits for the clipboard's owner without stopping its window.
#include "ui/Paste.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <string_view>

#include "conversion/FigureText.h"
#include "ui/Clipboard.h"

namespace quorvel {
namespace {

// A modifier pressed alone acts on nothing: it only comes before the key it modifies.
bool isModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

Paste::Paste(QWidget& window, Commands& commands, ClipboardReader* reader, Apply apply)
    : QObject(&window),
      m_window(window),
      m_commands(commands),
      m_reader(reader),
      m_apply(std::move(apply)) {
    m_giveUp.setSingleShot(true);
    m_giveUp.setTimerType(Qt::PreciseTimer);
    connect(&m_giveUp, &QTimer::timeout, this, [this] {
        drop();
        QApplication::beep();
    });
}

Paste::~Paste() {
    if (m_waiting) reader().cancel();
}

ClipboardReader& Paste::reader() {
    if (m_reader) return *m_reader;
    if (!m_desktop) m_desktop = std::make_unique<DesktopClipboard>();
    return *m_desktop;
}

void Paste::start() {
    if (m_waiting) drop();
    const std::uint64_t paste = ++m_paste;
    m_waiting = true;
    m_starting = true;
    reader().read([this, paste](std::optional<std::string> text) { arrived(paste, text); });
    m_starting = false;
    if (!m_waiting) return;
    // The keys and clicks of the window from now on are the user's next steps.
    qApp->installEventFilter(this);
    m_giveUp.start(reader().patience());
}

void Paste::arrived(std::uint64_t paste, const std::optional<std::string>& text) {
    if (paste != m_paste || !m_waiting) return;
    stopWaiting();
    const std::optional<std::string> keys = text ? pastedKeys(*text) : std::nullopt;
    if (!keys) {
        QApplication::beep();
        return;
    }
    // A text at hand is typed by the paste's own command; a text that comes later, as a command
    // of its own.
    if (m_starting)
        m_apply(*keys);
    else
        m_commands.guarded([this, &keys] { m_apply(*keys); })();
}

void Paste::stopWaiting() {
    m_waiting = false;
    m_giveUp.stop();
    qApp->removeEventFilter(this);
}

void Paste::drop() {
    if (!m_waiting) return;
    stopWaiting();
    reader().cancel();
}

bool Paste::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A key held down repeats what its first press did, a paste among them.
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (key.isAutoRepeat() || isModifier(key.key())) return false;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == m_window.window()) drop();
    return false;
}

}  // namespace quorvel
