// A double of the clipboard's reader: an owner that answers when the test says.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "app/ClipboardReader.h"

namespace quorvel::test {

// The text is at hand (`atHand` set: read() answers before it returns, as for the program's own
// copy) or comes when the test calls answer(), as another program's does. A read given up
// (cancel()) or replaced by the next one is never answered, as the reader promises.
class FakeClipboard final : public ClipboardReader {
public:
    std::optional<std::optional<std::string>> atHand;
    std::chrono::milliseconds wait{40};
    int reads = 0;
    int cancels = 0;

    void read(Done done) override {
        ++reads;
        m_pending = {};
        if (atHand)
            done(*atHand);
        else
            m_pending = std::move(done);
    }
    void cancel() override {
        ++cancels;
        m_pending = {};
    }
    std::chrono::milliseconds patience() const override { return wait; }

    // Whether a read waits for its answer.
    bool pending() const { return static_cast<bool>(m_pending); }
    // The owner's answer to the read that waits; false, answering nothing, when none waits.
    bool answer(std::optional<std::string> text) {
        Done done = std::exchange(m_pending, {});
        if (!done) return false;
        done(std::move(text));
        return true;
    }

private:
    Done m_pending;
};

}  // namespace quorvel::test
