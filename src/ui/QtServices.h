// The Qt classes of the screen and printer services, and the locale's decimal separator.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "app/Services.h"

namespace quorvel {

// The primary screen's size (1024 x 768 when there is none).
class QtScreen final : public Screen {
public:
    ScreenSize size() const override;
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
