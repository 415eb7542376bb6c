// The calculator's message boxes, and when its tick reports a failed conversion.
#pragma once

#include <optional>
#include <string_view>

#include "app/Dialogs.h"
#include "currency/Failure.h"

namespace quorvel {

// Every box of the calculator goes through this: the load sequence's error reports, the engine's
// refusals and the tick's reports, all shown by the window. A box is modal and runs its own event
// loop, in which the 100 ms tick goes on, so the tick must know whether one of the window's boxes
// is open.
//
// The tick's rule: a failed conversion is reported once per failing state. A tick that fails
// while a box is open reports nothing (the tick after the box has closed does); a tick that fails
// the same way as the last reported failure, with no good conversion in between, reports nothing
// new; the load sequence (a reset, a new target or direction) starts afresh.
class CalculatorReports final : public Dialogs {
public:
    // `boxes` shows the boxes; it is kept by reference and must outlive this.
    explicit CalculatorReports(Dialogs& boxes);

    void errorReport(int number) override;
    void message(std::string_view text, std::string_view title) override;
    Answer askYesNo(std::string_view text, std::string_view title) override;

    // True while one of the boxes shown through this is open.
    bool boxOpen() const { return m_openBoxes > 0; }

    // The outcome of one tick: nothing for a good conversion, else its failure. Returns the
    // failure the window reports now (through this), by the rule above; nothing otherwise.
    [[nodiscard]] std::optional<Failure> tickOutcome(std::optional<Failure> failure);

    // Forgets the last reported tick failure, so the next failing tick reports again.
    void startAfresh();

private:
    class OpenBox;

    Dialogs& m_boxes;
    int m_openBoxes = 0;
    std::optional<Failure> m_lastTickFailure;
};

}  // namespace quorvel
