// Long runs: opening and closing every window a thousand times leaves no growth in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <functional>
#include <string>

#include "calculator/CalculatorWindow.h"
#include "conversion/ConversionPanel.h"
#include "editor/RateEditor.h"
#include "printing/PrintSheet.h"
#include "shell/MainWindow.h"
#include "support/FakeServices.h"
#include "support/RatesFiles.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"

namespace quorvel {
namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
constexpr bool Sanitized = true;  // the sanitizer keeps freed memory in quarantine
#else
constexpr bool Sanitized = false;
#endif

// Under the sanitizer the resident size says nothing (freed memory stays in quarantine): the
// leak checker looks for memory that nothing points to any more, here rather than at exit, so a
// leak of the windows fails this test.
bool leaksFound() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

TEST(Soak, OpeningAndClosingEveryWindowAThousandTimes) {
    test::TestContext t;
    t.folder.write(test::defaultRatesFile());
    t.context.calcTarget = CalcTarget::Franc;
    test::RecordingNavigator navigator;
    MenuHost menus;

    const std::function<QWidget*()> windows[] = {
        [&] { return new MainWindow(t.context, navigator, [&]() -> MenuHost& { return menus; }); },
        [&] { return new ConversionPanel(EUR, t.context, navigator); },
        [&] { return new ConversionPanel(FFR, t.context, navigator); },
        [&] { return new ConversionPanel(USD, t.context, navigator); },
        [&] { return new ConversionPanel(DEM, t.context, navigator); },
        [&] { return new CalculatorWindow(t.context, navigator); },
        [&] { return new RateEditor(t.context, navigator); },
        [&] { return new PrintSheet(t.context, navigator); },
    };
    const int cycles = Sanitized ? 200 : 1000;
    long afterHundred = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        for (const auto& make : windows) {
            QWidget* window = make();
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QCoreApplication::processEvents();
            window->close();
            test::processDeferredDeletes();
        }
        if (cycle == 100) afterHundred = residentKiB();
    }
    ASSERT_TRUE(t.dialogs.boxes.empty()) << t.dialogs.boxes.front().text;
    if (Sanitized) {
        EXPECT_FALSE(leaksFound()) << "the leak checker found memory of the windows lost";
        return;
    }
    const long atEnd = residentKiB();
    EXPECT_LE(atEnd, afterHundred + afterHundred / 20)
        << "resident memory grew from " << afterHundred << " KiB to " << atEnd << " KiB";
}

}  // namespace
}  // namespace quorvel
