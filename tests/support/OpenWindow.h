// A window under test, opened as the program's navigator opens its windows.
#pragma once

#include <QPointer>
#include <string>
#include <utility>

#include "support/FakeServices.h"
#include "support/RecordingNavigator.h"
#include "support/WindowTesting.h"

namespace quorvel::test {

// A fresh context whose folder holds `rates` (none when empty), a recording navigator, and a
// window of type W that open() makes on them. As in the program, the window is deleted once it
// closes itself; one still open at the end of the test is deleted with the fixture.
template <typename W>
struct OpenWindow {
    explicit OpenWindow(const std::string& sep = ",", const std::string& rates = {}) : t(sep) {
        if (!rates.empty()) t.folder.write(rates);
    }
    ~OpenWindow() {
        delete window.data();
        processDeferredDeletes();
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    // Makes Made(args..., context, navigator), a W unless said otherwise, deleted when it
    // closes, and shows it.
    template <typename Made = W, typename... Args>
    Made& open(Args&&... args) {
        auto* made = new Made(std::forward<Args>(args)..., t.context, navigator);
        window = made;
        made->setAttribute(Qt::WA_DeleteOnClose);
        made->show();
        return *made;
    }

    // True once the window has closed itself and the deletion that waits for the end of its
    // handler has run.
    bool closed() {
        processDeferredDeletes();
        return window.isNull();
    }

    TestContext t;
    RecordingNavigator navigator;
    QPointer<W> window;
};

}  // namespace quorvel::test
