// The calculator's boxes, counted while open, and the rule for the reports of its tick.
#include "calculator/CalculatorReports.h"

namespace quorvel {

// Counts a box as open for as long as it is shown, however its call ends.
class CalculatorReports::OpenBox {
public:
    explicit OpenBox(int& count) : m_count(count) { ++m_count; }
    ~OpenBox() { --m_count; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

private:
    int& m_count;
};

CalculatorReports::CalculatorReports(Dialogs& boxes) : m_boxes(boxes) {}

void CalculatorReports::errorReport(int number) {
    OpenBox open(m_openBoxes);
    m_boxes.errorReport(number);
}

void CalculatorReports::message(std::string_view text, std::string_view title) {
    OpenBox open(m_openBoxes);
    m_boxes.message(text, title);
}

Answer CalculatorReports::askYesNo(std::string_view text, std::string_view title) {
    OpenBox open(m_openBoxes);
    return m_boxes.askYesNo(text, title);
}

std::optional<Failure> CalculatorReports::tickOutcome(std::optional<Failure> failure) {
    if (!failure) {
        m_lastTickFailure.reset();
        return std::nullopt;
    }
    if (boxOpen() || m_lastTickFailure == failure) return std::nullopt;
    // Recorded before the box opens: the ticks that run inside it see it as reported.
    m_lastTickFailure = failure;
    return failure;
}

void CalculatorReports::startAfresh() { m_lastTickFailure.reset(); }

}  // namespace quorvel
