// The desktop's clipboard for the windows' figures: a figure copied, a text pasted as keys.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Puts `text` on the clipboard, as the desktop's own copy does.
void copyToClipboard(const QString& text);

// The readout `shown` with the locale's separator `sep` put on the clipboard as copiedFigure()
// gives it: "100," is copied as "100".
void copyFigure(std::string_view shown, std::string_view sep);

// The keys that type the clipboard's text (pastedKeys()); nothing, and the desktop's beep, when
// the clipboard holds no text or a text the paste rule refuses. A clipboard owner that never
// answers gives no text once the toolkit's own wait has run out.
std::optional<std::string> pastedKeysOrBeep();

}  // namespace quorvel
