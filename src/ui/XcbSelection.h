// Another X client's clipboard read without waiting for it, on the program's own X connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <memory>

#include "app/ClipboardReader.h"

namespace quorvel {

// The CLIPBOARD selection's text asked of its owner: a request to the X server for UTF8_STRING,
// then STRING when the owner has none, whose answer the program takes among its other X events,
// so nothing waits for it. Each request has a window of its own, so a late answer to a request
// given up is known and dropped. A text of more than 4 KiB, or one the owner would send in
// increments, is no text for a paste, whose numbers have 100 characters at most.
class XcbSelection final : public QAbstractNativeEventFilter {
public:
    // The reader on the program's connection to the X server; none when the program does not run
    // on X11 or libxcb cannot be resolved. libxcb is the one Qt's X11 platform has loaded already,
    // so nothing is loaded that was not there.
    static std::unique_ptr<XcbSelection> open();
    ~XcbSelection() override;

    // Asks for the text, in place of a pending request; `done` comes from the event loop, and
    // never for a request given up with cancel() or replaced.
    void read(ClipboardReader::Done done);
    void cancel();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Calls;
    struct State;
    explicit XcbSelection(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace quorvel
