// A paste that waits for the clipboard's owner without stopping its window.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ClipboardReader.h"
#include "ui/Commands.h"

class QWidget;

namespace quorvel {

// The pastes of one window. A paste asks the reader for the clipboard's text and types the keys
// the paste rule gives for it (pastedKeys()) through `apply`: at once when the text is at hand,
// as it is when the program itself owns the clipboard, otherwise when it comes, under the
// window's command rule. The desktop's beep, and nothing typed, when the clipboard holds no text
// or one the rule refuses, or when the text has not come within the reader's patience.
//
// While a paste waits the window goes on drawing and taking keys and clicks: a key or a mouse
// button pressed in the window acts at once and drops the paste, whose text would come after the
// user has moved on; a second paste replaces the first.
class Paste final : public QObject {
public:
    using Apply = std::function<void(const std::string& keys)>;

    // `reader` null reads the desktop's clipboard, through a reader made at the first paste.
    Paste(QWidget& window, Commands& commands, ClipboardReader* reader, Apply apply);
    ~Paste() override;

    // A paste, in place of the one waiting.
    void start();
    // Whether a paste waits for its text.
    bool waiting() const { return m_waiting; }
    // The reader the pastes ask: the one given, or the desktop's.
    ClipboardReader& reader();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrived(std::uint64_t paste, const std::optional<std::string>& text);
    void stopWaiting();
    void drop();

    QWidget& m_window;
    Commands& m_commands;
    ClipboardReader* m_reader;
    std::unique_ptr<ClipboardReader> m_desktop;
    Apply m_apply;
    QTimer m_giveUp;
    // The number of the last paste started: a text that comes for an earlier one is not typed.
    std::uint64_t m_paste = 0;
    bool m_waiting = false;
    bool m_starting = false;
};

}  // namespace quorvel
