// The clipboard's texts in and out of the windows.
#include "ui/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "conversion/FigureText.h"
#include "ui/Text.h"

namespace quorvel {

// Moves text between the clipboard and the windows, leaving to copiedFigure() and pastedKeys()
// what is copied or accepted.
void copyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void copyFigure(std::string_view shown, std::string_view sep) {
    copyToClipboard(qs(copiedFigure(shown, sep)));
}

std::optional<std::string> pastedKeysOrBeep() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    // The view only borrows the bytes of text, which must outlive this call.
    std::optional<std::string> keys =
        pastedKeys(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!keys) QApplication::beep();
    return keys;
}

}  // namespace quorvel
