// The calculator's C sequence on its keypad and engine.
#include "calculator/Calculator.h"

#include <utility>

namespace quorvel {

Calculator::Calculator(std::string separator) : keypad(std::move(separator)), engine(keypad) {
    engine.reset();
}

void Calculator::cancel() {
    engine.clearOperands();
    engine.reset();
}

}  // namespace quorvel
