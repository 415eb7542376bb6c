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
    printer.setDocName(QStringLiteral("Quorvel"));
    QPainter painter;
    if (!painter.begin(&printer)) return Failure::PrinterError;
    const QRect page = painter.viewport();
    QSize target = image.size();
    target.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), target.width(), target.height());
    painter.setWindow(image.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, image);
    if (!painter.end()) return Failure::PrinterError;
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return Failure::PrinterError;
    return std::nullopt;
}

std::string systemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace quorvel
