// Application-wide Qt settings.
#include "ui/Application.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <QApplication>
#include <QPixmapCache>

#include "ui/Flags.h"
#include "ui/Look.h"
#include "ui/QtDialogs.h"

namespace quorvel {

void setUpApplication(QApplication&) {
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    holdLook();
    // The style caches the bevels it draws under keys that include each window's palette, and
    // every window made anew has a palette of its own: with the default 10 MB the cache would
    // fill with bevels of windows long closed. The bevels are drawn straight into each window
    // instead, as quickly: the cache's pictures were 0.14 MiB resident for no gain.
    QPixmapCache::setCacheLimit(0);
}

FontListReader::FontListReader()
    : m_thread([] {
          FcInit();
          // Reading the configuration's files leaves much of what it allocated free again.
          malloc_trim(0);
      }) {}

FontListReader::~FontListReader() { m_thread.join(); }

}  // namespace quorvel
