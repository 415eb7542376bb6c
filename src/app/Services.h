// The platform services of the windows besides the message boxes, as interfaces: the screen and
// the printer. The program uses the Qt classes of ui/QtServices.h, tests their doubles.
#pragma once

#include <optional>

#include "currency/Failure.h"

// The page image is Qt's own and passes through untouched, so it is named here only by
// reference; the files that make or print one include <QImage>.
class QImage;

namespace quorvel {

// A size in device-independent pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    // Size of the screen used for centring.
    virtual ScreenSize size() const = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints one image as one page on the default printer; the failure when it could not.
    virtual std::optional<Failure> printPage(const QImage& image) = 0;
};

}  // namespace quorvel
