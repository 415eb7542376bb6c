// Any sequence of keys on the calculator: after every key the readout is a number the locale
// conversion accepts, or a lone "-", and nothing throws.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "calculator/CalculatorEngine.h"
#include "conversion/AmountKeypad.h"
#include "support/Keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size == 0) return 0;
    const std::string sep = (data[0] & 1) ? "." : ",";
    AmountKeypad keypad(sep);
    CalculatorEngine calculator(keypad);
    const std::string& readout = keypad.Readout;
    for (std::size_t i = 1; i < size; ++i) {
        test::press(calculator, test::CalculatorKeys[data[i] % test::CalculatorKeys.size()]);
        fuzz::checkReadout(readout, sep);
        if (readout.find("inf") != std::string::npos || readout.find("nan") != std::string::npos)
            fuzz::fail("readout shows no number", readout);
    }
    return 0;
}
