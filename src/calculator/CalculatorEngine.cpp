// The calculator's operator keys: operands taken from the readout, results written back.
#include "calculator/CalculatorEngine.h"

#include "currency/NumberText.h"

namespace quorvel {
namespace {

bool isOperator(std::string_view caption) {
    return caption == "/" || caption == "+" || caption == "X" || caption == "-" || caption == "=";
}

// The operand as a double; nothing for a text beyond the range of a double.
std::optional<double> valueOf(const Operand& operand, std::string_view sep) {
    if (const double* number = std::get_if<double>(&operand)) return *number;
    if (const std::string* text = std::get_if<std::string>(&operand))
        return parseLocaleNumber(*text, sep);
    return std::nullopt;
}

// What the readout shows for an operand: a number in the general form, a text unchanged.
std::string display(const Operand& operand, std::string_view sep) {
    if (const std::string* text = std::get_if<std::string>(&operand)) return *text;
    if (const double* number = std::get_if<double>(&operand)) {
        if (std::optional<std::string> text = formatGeneral(*number, sep)) return *text;
    }
    // Only finite numbers are ever stored, which always format.
    return zeroText(sep);
}

struct Computed {
    std::optional<Refusal> refused;
    double value;
};

// FirstOperand `op` SecondOperand by the pending operator. "=" (and the " " of a fresh reset,
// which cannot be pending with two operands) takes the second operand alone.
Computed compute(std::string_view op, const Operand& first, const Operand& second,
                 std::string_view sep) {
    const std::optional<double> b = valueOf(second, sep);
    if (!b) return {Refusal::Overflow, 0.0};
    // The zero test comes before the first operand is read: a division by zero is the box
    // whatever the first operand holds.
    if (op == "/" && *b == 0.0) return {Refusal::DivisionByZero, 0.0};
    double value = *b;
    if (op == "+" || op == "-" || op == "X" || op == "/") {
        const std::optional<double> a = valueOf(first, sep);
        if (!a) return {Refusal::Overflow, 0.0};
        if (op == "+")
            value = *a + *b;
        else if (op == "-")
            value = *a - *b;
        else if (op == "X")
            value = *a * *b;
        else
            value = *a / *b;
    }
    // An infinity has no text. The result is shown, and may be taken again as an operand, as
    // its text: the largest doubles, rounded to 15 digits, would show a text beyond the range.
    const std::optional<std::string> text = formatGeneral(value, sep);
    if (!text || !parseLocaleNumber(*text, sep)) return {Refusal::Overflow, 0.0};
    return {std::nullopt, value};
}

}  // namespace

CalculatorEngine::CalculatorEngine(AmountKeypad& keypad) : m_keypad(keypad) {}

std::optional<Refusal> CalculatorEngine::operatorKey(std::string_view caption) {
    if (!isOperator(caption)) return std::nullopt;
    goOn();
    const std::string& sep = m_keypad.separator();
    const std::string taken = m_keypad.Readout;
    const EntryState entry = m_keypad.state;

    if (entry == EntryState::NUMS) ++OperandCount;

    if (OperandCount == 0) {
        if (caption == "-" && entry != EntryState::NEG) {
            m_keypad.setReadout("-" + taken);
            m_keypad.state = EntryState::NEG;
        }
    } else if (OperandCount == 1) {
        // A lone "-" waits for its amount: it is never taken as an operand.
        if (entry == EntryState::NEG) return std::nullopt;
        FirstOperand = taken;
        if (caption == "-" && entry != EntryState::NUMS && PendingOperator != "=") {
            m_keypad.setReadout("-");
            m_keypad.state = EntryState::NEG;
        }
    } else {
        SecondOperand = taken;
        const Computed computed = compute(PendingOperator, FirstOperand, SecondOperand, sep);
        if (computed.refused) {
            // The readout keeps the operand taken until the refusal has been shown.
            m_refusedKey = std::string(caption);
            return computed.refused;
        }
        FirstOperand = computed.value;
        m_keypad.setReadout(display(FirstOperand, sep));
        OperandCount = 1;
    }
    pend(caption);
    return std::nullopt;
}

void CalculatorEngine::goOn() {
    if (!m_refusedKey) return;
    const std::string caption = std::move(*m_refusedKey);
    m_refusedKey.reset();
    m_keypad.setReadout(display(FirstOperand, m_keypad.separator()));
    OperandCount = 1;
    pend(caption);
}

void CalculatorEngine::pend(std::string_view caption) {
    if (m_keypad.state != EntryState::NEG) {
        m_keypad.state = EntryState::OPS;
        PendingOperator = std::string(caption);
    }
}

void CalculatorEngine::reset() {
    m_keypad.initialise();
    OperandCount = 0;
    PendingOperator = " ";
}

void CalculatorEngine::clearOperands() {
    m_keypad.setReadout(m_keypad.zeroText());
    FirstOperand = 0.0;
    SecondOperand = 0.0;
}

void CalculatorEngine::cancel() {
    clearOperands();
    reset();
}

}  // namespace quorvel
