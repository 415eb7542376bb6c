// The four-function engine behind the calculator's operator keys "/", "+", "X", "-" and "=".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "conversion/AmountKeypad.h"

namespace quorvel {

// An operand is either the readout's text as it was taken at an operator key, or the number
// computed by the last operation. The difference shows: after "=", the text on display (15
// significant digits) is what the next operation takes, so 1 / 3 = X 3 = gives 0,999999999999999.
using Operand = std::variant<std::string, double>;

// The engine works on the calculator's keypad: it reads the readout as operand, writes results
// and the minus sign into it, and reads and sets its entry state. Operations apply from left to
// right as keyed, without precedence; "=" is a pending operator like the others, meaning that
// the next completed operand replaces the result.
//
// Operator key K, with R the readout's text:
//  1. after a keyed amount (NUMS) the operand count goes up by one;
//  2. no operand yet: "-" puts a minus sign in front of the readout and begins a signed amount
//     (NEG); the other keys only become the pending operator;
//     one operand: in NEG nothing happens at all; otherwise FirstOperand takes R as text, and "-"
//     right after an operator (not after "=") begins a signed second operand with a lone "-";
//     two operands: FirstOperand becomes FirstOperand op R by the pending operator ("=" takes R
//     alone), is written back into the readout (a number in the general form, a text
//     unchanged), and the count goes back to one;
//  3. unless NEG stands: the state becomes OPS and K the pending operator.
//
// By state (count, entry state, key):
//   0 NUMS          any             FirstOperand = R; count 1; OPS; pending K
//   0 NONE/OPS/CE   "-"             readout "-" + R; NEG; pending unchanged
//   0 NONE/OPS/CE   "+" "X" "/" "=" OPS; pending K
//   1 NUMS          any             result of pending op with R shown; OPS; pending K
//   1 OPS/CE        "-", pending    FirstOperand = R; readout "-"; NEG; pending unchanged
//                   not "="
//   1 OPS/CE        other           FirstOperand = R; OPS; pending K
//   0/1 NEG         any             nothing
//
// Refusals: the operation is not done, FirstOperand keeps its value and is written back as it
// stands (after 8 / 0 = the readout shows '8,' again), the count is one and step 3 applies, so the
// calculation goes on; the key returns what it refused, and the window shows it before the
// operand is written back (goOn()). A division by a
// second operand of value zero (whatever its text: '0,', '0,00', '-0,') is DivisionByZero (the
// box "Division par zero?" titled "Erreur"); the zero test comes before the first operand is
// read. An operand whose text is beyond the range of a double (some 309 digits), or a result that
// is not a finite double or whose text would not read back as one (the top of the range, shown
// rounded to 15 digits), is Overflow (error report 6, Failure::Overflow). The readout therefore
// never shows "inf" or "nan". Nothing here throws.
enum class Refusal { DivisionByZero, Overflow };

class CalculatorEngine {
public:
    // The keypad is kept by reference and must outlive the engine.
    explicit CalculatorEngine(AmountKeypad& keypad);

    Operand FirstOperand = 0.0;
    Operand SecondOperand = 0.0;
    std::int16_t OperandCount = 0;
    std::string PendingOperator = " ";

    // The click of an operator key, known by its caption ("/", "+", "X", "-", "="; the
    // multiplication key is a capital X). Any other caption is ignored. Returns the refusal of an
    // operation that was not done, nothing otherwise. A refused key's handling stops there, the
    // readout still showing the operand it took, while the window shows the refusal; goOn()
    // finishes it.
    std::optional<Refusal> operatorKey(std::string_view caption);

    // Finishes the handling of a refused key once its refusal has been shown: FirstOperand
    // written back into the readout, one operand counted, the key pending. Does nothing when no
    // refused key waits; the next operator key finishes a waiting one first.
    void goOn();

    // The engine part of the calculator's load sequence: PointKeyed off, OperandCount 0, NONE,
    // PendingOperator " ", the zero text in the readout. The operands are left alone.
    void reset();

    // Readout to the zero text and both operands to 0, before the window's load sequence runs
    // (the C key, Permuter, the currency entries).
    void clearOperands();

    // C: the readout and both operands cleared, then reset(). The window's load sequence, which
    // follows, runs reset() again among its steps.
    void cancel();

    // The keypad the engine works on, whose digit, decimal and CE keys the window applies.
    AmountKeypad& keypad() const { return m_keypad; }

private:
    // The key pends from here on: OPS, unless a lone "-" waits for its amount.
    void pend(std::string_view caption);

    AmountKeypad& m_keypad;
    std::optional<std::string> m_refusedKey;  // a refused key whose handling waits for goOn()
};

inline constexpr std::string_view DivisionMessage = "Division par zero?";

}  // namespace quorvel
