// Application-wide Qt settings.
#include "ui/Application.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>

#include "ui/Look.h"
#include "ui/QtDialogs.h"
#include "ui/SpeedUps.h"

namespace quorvel {
namespace {

QIcon unseenIcon() {
    QPixmap pixel(1, 1);
    pixel.fill(Qt::transparent);
    return QIcon(pixel);
}

}  // namespace

void setUpApplication(QApplication&) {
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));
    // Every window of the program sets the program's icon itself (setupFixedWindow, the message
    // boxes). The application's icon is what a window made without one takes, the menus and
    // tooltips, whose icon is never seen; yet Qt converts every size of it for the window system
    // whenever such a window is made, and once more for every other window, before that window's
    // own icon replaces it. A one-pixel icon costs nothing to convert.
    QApplication::setWindowIcon(unseenIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    holdLook();
    // Qt's pixmap cache would keep every bevel the style has drawn, the main window's title
    // button among them. The program's style keeps a bevel only for the rest of the paint that
    // drew it instead (Look.cpp).
    QPixmapCache::setCacheLimit(0);
}

FontListReader::FontListReader() {
    if (!speedUpOn(SpeedUp::FontThread)) return;
    m_thread = std::thread([] { FcInit(); });
}

FontListReader::~FontListReader() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace quorvel
