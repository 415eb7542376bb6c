// Application-wide Qt settings.
#include "ui/Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmapCache>

#include "ui/Flags.h"
#include "ui/QtDialogs.h"

namespace quorvel {

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    installSystemTranslations(app);
    // The style caches the bevels it draws under keys that include each window's palette, and
    // every window made anew has a palette of its own: with the default 10 MB the cache would
    // fill with bevels of windows long closed. A small cache holds what the open window needs.
    QPixmapCache::setCacheLimit(1024);
}

FontListReader::FontListReader() : m_thread([] { (void)QFontDatabase::families(); }) {}

FontListReader::~FontListReader() { m_thread.join(); }

}  // namespace quorvel
