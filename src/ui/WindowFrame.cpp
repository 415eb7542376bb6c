// Fixed windows and centring.
#include "ui/WindowFrame.h"

#include <QPaintEvent>
#include <QPainter>

#include "ui/Flags.h"
#include "ui/Services.h"
#include "ui/Twips.h"

namespace quorvel {

void setupFixedWindow(QWidget& window, const QString& objectName, const QString& caption,
                      int clientWidthTwips, int clientHeightTwips, TitleBar titleBar) {
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    window.setWindowIcon(appIcon());
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (titleBar == TitleBar::WithCaption) flags |= Qt::WindowTitleHint;
    window.setWindowFlags(flags);
    window.setFixedSize(twipsSize(clientWidthTwips, clientHeightTwips));
}

namespace {

class WhiteBackground final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), Qt::white);
        }
        return false;
    }
};

}  // namespace

void paintBackgroundWhite(QWidget& window) {
    window.installEventFilter(new WhiteBackground(&window));
}

QPoint centredPosition(const QSize& outerSize, const QSize& screenSize) {
    return QPoint((screenSize.width() - outerSize.width()) / 2,
                  (screenSize.height() - outerSize.height()) / 2);
}

void centreOnScreen(QWidget& window, const Screen& screen) {
    // move() places the outer top-left corner of a top-level window.
    window.move(centredPosition(window.frameGeometry().size(), screen.size()));
}

}  // namespace quorvel
