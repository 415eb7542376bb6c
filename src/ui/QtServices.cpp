// Qt implementations of the screen, printer and locale seams.
#include "ui/QtServices.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QLocale>
#include <QScreen>

#include "ui/PrintModule.h"

namespace quorvel {

ScreenSize QtScreen::size() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return {size.width(), size.height()};
}

QtPrinter::QtPrinter(QString module) : m_module(std::move(module)) {}

std::optional<Failure> QtPrinter::printPage(const QImage& image) {
    if (m_module.isEmpty())
        m_module =
            QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEL_PRINT_MODULE);
    // Loaded on the first print and kept loaded: the printer plugins it loads in turn stay too.
    using PrintPage = int (*)(const QImage&);
    const auto print =
        reinterpret_cast<PrintPage>(QLibrary::resolve(m_module, QuorvelPrintPageSymbol));
    // Without its print support the program cannot reach the printer at all.
    if (!print) return Failure::PrinterError;
    const int failure = print(image);
    if (failure == 0) return std::nullopt;
    return static_cast<Failure>(failure);
}

std::string systemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

}  // namespace quorvel
