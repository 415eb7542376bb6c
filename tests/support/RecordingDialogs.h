// A message-box double: records every box in order and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/Dialogs.h"

namespace quorvel::test {

struct RecordedBox {
    enum Kind { Error, Message, Question } kind;
    std::string text;
    std::string title;
    friend bool operator==(const RecordedBox&, const RecordedBox&) = default;
};

class RecordingDialogs final : public Dialogs {
public:
    std::vector<RecordedBox> boxes;
    std::deque<Answer> answers;  // the answers to the next questions; Yes when none is left

    void errorReport(int number) override {
        boxes.push_back({RecordedBox::Error, errorReportText(number), std::string(ErrorTitle)});
    }
    void message(std::string_view text, std::string_view title) override {
        boxes.push_back({RecordedBox::Message, std::string(text), std::string(title)});
    }
    Answer askYesNo(std::string_view text, std::string_view title) override {
        boxes.push_back({RecordedBox::Question, std::string(text), std::string(title)});
        if (answers.empty()) return Answer::Yes;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // The numbers of the error reports, in order.
    std::vector<int> errorNumbers() const {
        std::vector<int> numbers;
        for (const RecordedBox& box : boxes)
            if (box.kind == RecordedBox::Error)
                numbers.push_back(std::stoi(box.text.substr(box.text.find_first_of("0123456789"))));
        return numbers;
    }
};

}  // namespace quorvel::test
