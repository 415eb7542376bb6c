// Doubles of the screen and printer seams, and a context for window tests.
#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

#include "app/AppContext.h"
#include "app/Services.h"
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

// Everything a window needs, with a temporary folder as working folder.
struct TestContext {
    explicit TestContext(std::string separator = ",")
        : context(dialogs, screen, printer, std::move(separator), folder.path()) {}
    TempFolder folder;
    RecordingDialogs dialogs;
    FakeScreen screen;
    FakePrinter printer;
    AppContext context;
};

}  // namespace quorvel::test
