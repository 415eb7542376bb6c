// The settings of the Qt application that every run of the windows shares, the program's and
// the tests'.
#pragma once

#include <thread>

class QApplication;

namespace quorvel {

// Program name, a one-pixel application icon (every window sets the program's own), the
// program's own look whatever the desktop's theme, no end of the program when its last window
// closes (windows close before the next one opens: only the main window's "Quitter" ends it), and
// no pixmap cache. Qt's own translations (Oui/Non on a French
// system) come with the first message box (QtDialogs.cpp).
void setUpApplication(QApplication& app);

// Reads the system's font configuration (fontconfig's files and caches) on a thread of its own
// while the first window is being built: the first text laid out would otherwise do it on the
// user-interface thread, between the window's map and its first paint, which it would hold up
// (27.6 million instructions of that thread: 24.0 million to the first paint instead of 51.7).
// QUORVEL_WITHOUT=fontthread leaves it to the first text.
// Qt's own list of the faces, read from it, stays on the user-interface thread:
// read on the thread as well, it maps the window later and paints it no sooner. Made once the
// application exists; its end waits for the thread.
class FontListReader {
public:
    FontListReader();
    ~FontListReader();
    FontListReader(const FontListReader&) = delete;
    FontListReader& operator=(const FontListReader&) = delete;

private:
    std::thread m_thread;
};

}  // namespace quorvel
