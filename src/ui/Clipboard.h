// The desktop's clipboard for the windows' figures: a figure copied, a text read for a paste.
#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <string_view>

#include "app/ClipboardReader.h"

namespace quorvel {

class XcbSelection;

// Puts `text` on the clipboard, as the desktop's own copy does.
void copyToClipboard(const QString& text);

// The readout `shown` with the locale's separator `sep` put on the clipboard as copiedFigure()
// gives it: "100," is copied as "100".
void copyFigure(std::string_view shown, std::string_view sep);

// The desktop's clipboard, read for a paste. The program's own copy is read from Qt's clipboard
// at once. Another program's, under X11 (and XWayland), is asked of its owner through the X
// server without waiting for the answer (XcbSelection, made at the first such read); on the
// other platforms it is read through Qt's clipboard, which under Wayland knows the offered types
// without asking and waits for the owner's data at most a second. The windows wait 5 s at most.
class DesktopClipboard final : public ClipboardReader {
public:
    DesktopClipboard();
    ~DesktopClipboard() override;

    void read(Done done) override;
    void cancel() override;
    std::chrono::milliseconds patience() const override { return std::chrono::seconds(5); }

private:
    std::unique_ptr<XcbSelection> m_x11;
    bool m_triedX11 = false;
};

}  // namespace quorvel
