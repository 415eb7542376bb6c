// Doubles of the screen and printer seams, and a context for window tests.
#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

#include "app/AppContext.h"
#include "app/Services.h"
#include "support/FakeFileChooser.h"
#include "support/RecordingDialogs.h"
#include "support/TempFolder.h"

namespace quorvel::test {

class FakeScreen final : public Screen {
public:
    QSize screenSize{1280, 1024};
    ScreenSize size() const override { return {screenSize.width(), screenSize.height()}; }
};

class FakePrinter final : public Printer {
public:
    std::vector<QImage> pages;
    std::optional<Failure> failure;  // set to make every print fail
    std::optional<Failure> printPage(const QImage& image) override {
        if (failure) return failure;
        pages.push_back(image);
        return std::nullopt;
    }
};

// The day the window tests run on, whatever the machine's clock says.
inline constexpr CalendarDay TestToday{2027, 1, 4};

// Everything a window needs, with a temporary folder as working folder. The bank's rates come
// from the chooser double and no address: a test that downloads names its own server.
struct TestContext {
    explicit TestContext(std::string separator = ",")
        : context(dialogs, screen, printer, std::move(separator), folder.path()) {
        context.reference.chooser = &chooser;
        context.reference.today = [] { return TestToday; };
    }
    TempFolder folder;
    RecordingDialogs dialogs;
    FakeScreen screen;
    FakePrinter printer;
    FakeFileChooser chooser;
    AppContext context;
};

}  // namespace quorvel::test
