// The settings of the Qt application that every run of the windows shares, the program's and
// the tests'.
#pragma once

class QApplication;

namespace quorvel {

// Program name and icon, Qt's own translations for the system locale (Oui/Non on a French
// system), the program's own look whatever the desktop's theme, no end of the program when its
// last window closes (windows close before the next one opens: only the main window's "Quitter"
// ends it), and a small pixmap cache.
void setUpApplication(QApplication& app);

}  // namespace quorvel
