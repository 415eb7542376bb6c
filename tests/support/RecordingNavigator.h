// A navigator double for window tests: records where each control leads, and takes the window
// that is left out of sight as the real navigator does (closed, or hidden behind the sheet),
// without making the next window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/Navigator.h"

namespace quorvel::test {

class RecordingNavigator final : public Navigator {
public:
    std::vector<std::string> calls;  // "showMain", "openPanel 1", "openPrintSheet", ...
    QPointer<QWidget> opener;

    void showMain() override { calls.push_back("showMain"); }
    void replaceWithMain(QWidget& current) override {
        current.close();
        showMain();
    }
    void replaceWithPanel(QWidget& current, int base) override {
        calls.push_back("openPanel " + std::to_string(base));
        current.close();
    }
    void replaceWithCalculator(QWidget& current) override {
        calls.push_back("openCalculator");
        current.close();
    }
    void replaceWithEditor(QWidget& current) override {
        current.close();
        calls.push_back("openEditor");
    }
    void coverWithSheet(QWidget& window, Cover) override {
        window.hide();
        opener = &window;
        calls.push_back("openPrintSheet");
    }
    void uncover(QWidget& sheet) override {
        showOpener();
        sheet.close();
    }
    // What the sheet's going back does to its opener; a test calls it for a sheet it did not make.
    void showOpener() {
        calls.push_back("showOpener");
        if (opener) opener->show();
    }
    void quit() override { calls.push_back("quit"); }
};

}  // namespace quorvel::test
