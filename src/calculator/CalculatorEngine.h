// The four-function engine behind the calculator's operator keys "/", "+", "X", "-" and "=".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "conversion/AmountKeypad.h"
#include "ui/Dialogs.h"

namespace quorvel {

// An operand is either the readout's text as it was taken at an operator key, or the number
// computed by the last operation. The difference shows: after "=", the text on display (15
// significant digits) is what the next operation takes, so 1 / 3 = X 3 = gives 0,999999999999999.
using Operand = std::variant<std::string, double>;

// The engine works on the calculator's keypad: it reads the readout as operand, writes results
// and the minus sign into it, and reads and sets its entry state.
//
// Operator key K, with R the readout's text:
//  - after a keyed amount (NUMS) the operand count goes up by one;
//  - no operand yet: "-" puts a minus sign in front of the readout and begins a signed amount
//    (NEG); the other keys only become the pending operator;
//  - one operand: in NEG nothing happens at all; otherwise FirstOperand takes R as text, and "-"
//    right after an operator (not after "=") begins a signed second operand with a lone "-";
//  - two operands: FirstOperand becomes FirstOperand op R by the pending operator (no precedence,
//    "=" takes R as a fresh start), and is written back in the general form. A division by zero
//    shows "Division par zero?" and keeps FirstOperand; an operand or result beyond the range of a
//    double is refused the same way with error report 6.
//  - unless NEG stands: the state becomes OPS and K the pending operator.
class CalculatorEngine {
public:
    CalculatorEngine(AmountKeypad& keypad, Dialogs& dialogs);

    Operand FirstOperand = 0.0;
    Operand SecondOperand = 0.0;
    std::int16_t OperandCount = 0;
    std::string PendingOperator = " ";

    // The click of an operator key, known by its caption ("/", "+", "X", "-", "=").
    void operatorKey(std::string_view caption);

    // The engine part of the calculator's load sequence: PointKeyed off, OperandCount 0, NONE,
    // PendingOperator " ", the zero text in the readout. The operands are left alone.
    void reset();

    // Readout to the zero text and both operands to 0, before the window's load sequence runs
    // (the C key, Permuter, the currency entries).
    void clearOperands();

private:
    AmountKeypad& m_keypad;
    Dialogs& m_dialogs;
};

inline constexpr std::string_view DivisionMessage = "Division par zero?";

}  // namespace quorvel
