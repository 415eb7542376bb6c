// The calculator's keys: its amount keypad, its engine, and the C and CE sequences on both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calculator/CalculatorEngine.h"
#include "conversion/AmountKeypad.h"

namespace quorvel {

// What every key of the calculator does to the keypad and the engine, as the window, its tests
// and the fuzz target drive it. The window adds what is shown: its load sequence after C, which
// runs reset() again among its steps, and the readout's text after every key.
class Calculator {
public:
    // `separator` is the locale's decimal separator. Starts as after a reset.
    explicit Calculator(std::string separator);
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    AmountKeypad keypad;
    CalculatorEngine engine;

    void digit(int d) { keypad.digit(d); }
    void decimal() { keypad.decimal(); }
    // An operator key by its caption: "/", "+", "X", "-", "="; what the engine refused, if any.
    // A refusal is shown first, then goOn() finishes the key.
    std::optional<Refusal> operatorKey(std::string_view caption) {
        return engine.operatorKey(caption);
    }
    void goOn() { engine.goOn(); }
    // C: the readout and both operands cleared, then the engine reset of the load sequence.
    void cancel();
    // CE: the entry alone; the operands and the pending operator stay.
    void cancelEntry() { keypad.cancelEntry(); }
    // The load sequence's part: keypad initialised, no operand counted, no operator pending.
    void reset() { engine.reset(); }
};

}  // namespace quorvel
