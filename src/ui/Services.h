// The platform seams of the windows besides the message boxes: screen size, locale, printer.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <string>

#include "currency/Failure.h"

namespace quorvel {

class Screen {
public:
    virtual ~Screen() = default;
    // Size of the screen used for centring, in device-independent pixels.
    virtual QSize size() const = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints one image as one page on the default printer; the failure when it could not.
    virtual std::optional<Failure> printPage(const QImage& image) = 0;
};

class QtScreen final : public Screen {
public:
    QSize size() const override;
};

// Prints on QPrinterInfo::defaultPrinter(), scaled to fit the page without distortion, through
// the print module (PrintModule.cpp), loaded on the first print: by default the one beside the
// program, where the build and the package put it; a test driver names its own. A module that
// cannot be loaded is a printer failure.
class QtPrinter final : public Printer {
public:
    explicit QtPrinter(QString module = {});
    std::optional<Failure> printPage(const QImage& image) override;

private:
    QString m_module;
};

// The decimal separator of the user's locale (QLocale::system()), as UTF-8.
std::string systemDecimalSeparator();

}  // namespace quorvel
