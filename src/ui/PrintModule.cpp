// Qt's print support, in a module of its own that the program loads on its first print
// (QtPrinter in QtServices.cpp): until then neither Qt's printer code nor the print server's
// client library is mapped into the program.
#include "ui/PrintModule.h"

#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "currency/Failure.h"

using quorvel::Failure;

namespace {

// Whether the print server took the job. Qt hands the page to CUPS at the end of the painting and
// drops the answer, so a queue that refuses jobs would pass for a printed page: the answer is
// read back from the CUPS client library that Qt's print support has loaded, whose last error
// belongs to the calling thread and is that of the job just sent.
bool serverTookTheJob() {
    using LastError = int (*)();
    const auto lastError =
        reinterpret_cast<LastError>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsLastError"));
    // The statuses up to successful-ok-events-complete (7) are successes.
    return !lastError || lastError() <= 0x0007;
}

}  // namespace

// Prints on QPrinterInfo::defaultPrinter(), scaled to fit the page without distortion.
extern "C" Q_DECL_EXPORT int quorvel_print_page(const QImage& image) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return number(Failure::NoDefaultPrinter);
    // A stopped queue (paused, or stopped by the server when its printer failed) would keep the
    // page without printing it, and print it later unasked: the page fails now instead.
    if (info.state() == QPrinter::Error) return number(Failure::PrinterError);
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) return number(Failure::PrinterError);
    printer.setDocName(QStringLiteral("Quorvel"));
    QPainter painter;
    if (!painter.begin(&printer)) return number(Failure::PrinterError);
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
        printer.printerState() == QPrinter::Aborted || !serverTookTheJob())
        return number(Failure::PrinterError);
    return 0;
}
