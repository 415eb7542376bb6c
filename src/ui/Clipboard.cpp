// The clipboard's texts in and out of the windows.
#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "conversion/FigureText.h"
#include "ui/Text.h"
#include "ui/XcbSelection.h"

namespace quorvel {

// Moves text between the clipboard and the windows, leaving to copiedFigure() and pastedKeys()
// what is copied or accepted.
void copyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void copyFigure(std::string_view shown, std::string_view sep) {
    copyToClipboard(qs(copiedFigure(shown, sep)));
}

DesktopClipboard::DesktopClipboard() = default;
DesktopClipboard::~DesktopClipboard() = default;

void DesktopClipboard::read(Done done) {
    cancel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard()) {
        if (!m_triedX11) {
            m_triedX11 = true;
            m_x11 = XcbSelection::open();
        }
        if (m_x11) {
            m_x11->read(std::move(done));
            return;
        }
    }
    // Qt's clipboard holds the program's own copy, and answers for the other platforms.
    done(clipboard->text().toStdString());
}

void DesktopClipboard::cancel() {
    if (m_x11) m_x11->cancel();
}

}  // namespace quorvel
