// The clipboard's text for a paste, asked of whichever program holds it without waiting for it:
// the windows' reader of the clipboard, as an interface. The program reads the desktop's
// clipboard (ui/Clipboard.h), tests a double.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quorvel {

class ClipboardReader {
public:
    // The clipboard's text in UTF-8, or nothing when it holds no text.
    using Done = std::function<void(std::optional<std::string>)>;

    virtual ~ClipboardReader() = default;

    // Asks for the clipboard's text and calls `done` once with it: before returning when the text
    // is at hand (the program's own copy), otherwise later, from the event loop. A read replaces
    // the one still pending, whose `done` is then never called.
    virtual void read(Done done) = 0;
    // Forgets the pending read, if any: its `done` is never called.
    virtual void cancel() = 0;
    // How long a paste waits for the text before it gives up.
    virtual std::chrono::milliseconds patience() const = 0;
};

}  // namespace quorvel
