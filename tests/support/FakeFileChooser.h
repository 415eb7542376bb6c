// A file-chooser double: answers each request from a script and records the window it stood over.
#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/FileChooser.h"

namespace quorvel::test {

class FakeFileChooser final : public FileChooser {
public:
    // The answers to the next requests, in order; nothing (the chooser closed) when none is left.
    std::deque<std::optional<std::filesystem::path>> answers;
    // The window of each request, in order.
    std::vector<QPointer<QWidget>> parents;

    std::optional<std::filesystem::path> chooseRatesFile(QWidget& parent) override {
        parents.emplace_back(&parent);
        if (answers.empty()) return std::nullopt;
        std::optional<std::filesystem::path> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace quorvel::test
