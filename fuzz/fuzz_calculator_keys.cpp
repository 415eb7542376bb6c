// Any sequence of keys on the calculator: after every key the readout is a number the locale
// conversion accepts, or a lone "-", and nothing throws.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "calculator/CalculatorEngine.h"
#include "conversion/AmountKeypad.h"

namespace {

constexpr const char* Operators[] = {"/", "+", "X", "-", "="};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size == 0) return 0;
    const std::string sep = (data[0] & 1) ? "." : ",";
    AmountKeypad keypad(sep);
    CalculatorEngine engine(keypad);
    keypad.initialise();
    engine.reset();
    for (std::size_t i = 1; i < size; ++i) {
        const int key = data[i] % 18;
        if (key < 10)
            keypad.digit(key);
        else if (key == 10)
            keypad.decimal();
        else if (key == 11) {  // C: operands cleared, then the window's reset
            engine.clearOperands();
            engine.reset();
        } else if (key == 12)
            keypad.cancelEntry();
        else
            engine.operatorKey(Operators[key - 13]);
        fuzz::checkReadout(keypad.Readout, sep);
        if (keypad.Readout.find("inf") != std::string::npos ||
            keypad.Readout.find("nan") != std::string::npos)
            fuzz::fail("readout shows no number", keypad.Readout);
    }
    return 0;
}
