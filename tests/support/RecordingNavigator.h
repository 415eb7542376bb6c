// A navigator double for window tests: records where each control leads.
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
    void openPanel(int base) override { calls.push_back("openPanel " + std::to_string(base)); }
    void openCalculator() override { calls.push_back("openCalculator"); }
    void openEditor() override { calls.push_back("openEditor"); }
    void openPrintSheet(QWidget& window) override {
        opener = &window;
        calls.push_back("openPrintSheet");
    }
    void showOpener() override {
        calls.push_back("showOpener");
        if (opener) opener->show();
    }
    void quit() override { calls.push_back("quit"); }
};

}  // namespace quorvel::test
