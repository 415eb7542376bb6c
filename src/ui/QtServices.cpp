// Qt implementations of the screen, printer and locale seams.
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "ui/Services.h"

namespace quorvel {

QSize QtScreen::size() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

std::optional<Failure> QtPrinter::printPage(const QImage& image) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return Failure::NoDefaultPrinter;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) return Failure::PrinterError;
    printer.setDocName(QStringLiteral("Quorvel"));
    QPainter painter;
    if (!painter.begin(&printer)) return Failure::PrinterError;
    // The printable area in device pixels; the image is drawn into a rectangle of its own
    // proportions, as large as fits, whatever the image's device pixel ratio.
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(QPoint(page.x() + (page.width() - size.width()) / 2, page.y()), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return Failure::PrinterError;
    return std::nullopt;
}

std::string systemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

}  // namespace quorvel
