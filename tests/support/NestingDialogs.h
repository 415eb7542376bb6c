// A message-box double that runs code while each box is up, as a real modal box's event loop
// runs the ticks and the late clicks of the window behind it.
#pragma once

#include <functional>
#include <string_view>

#include "support/RecordingDialogs.h"

namespace quorvel::test {

class NestingDialogs final : public Dialogs {
public:
    RecordingDialogs recorded;
    std::function<void()> whileOpen;
    int runsPerBox = 1;
    // A box opened from inside a box runs `whileOpen` too, down to this many boxes deep: deep
    // enough to show a box opened over a box, bounded so that such a fault cannot recurse without
    // end.
    int maxDepth = 1;

    void errorReport(int number) override {
        recorded.errorReport(number);
        runWhileOpen();
    }
    void message(std::string_view text, std::string_view title) override {
        recorded.message(text, title);
        runWhileOpen();
    }
    Answer askYesNo(std::string_view text, std::string_view title) override {
        const Answer answer = recorded.askYesNo(text, title);
        runWhileOpen();
        return answer;
    }

private:
    void runWhileOpen() {
        if (!whileOpen || m_depth >= maxDepth) return;
        ++m_depth;
        for (int i = 0; i < runsPerBox; ++i) whileOpen();
        --m_depth;
    }
    int m_depth = 0;
};

}  // namespace quorvel::test
