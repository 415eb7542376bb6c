// The panel rows for any amount the keypad can produce and any rates: never "inf", "nan" or
// garbage, only numbers or empty rows.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzChecks.h"
#include "conversion/AmountKeypad.h"
#include "conversion/ComputeEquivalents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size < 2) return 0;
    const std::string sep = (data[0] & 1) ? "." : ",";
    const int base = std::array{EUR, FFR, USD, DEM}[(data[0] >> 1) & 3];
    std::size_t i = 1;

    // Nineteen entries: each a kind byte, and for a number eight bytes of any bit pattern.
    RateStore store;
    for (int position = 1; position <= RateCount && i < size; ++position) {
        const std::uint8_t kind = data[i++];
        if (kind % 4 == 0) continue;  // left empty
        if (kind % 4 == 1) {
            store.set(position, Unusable{});
            continue;
        }
        double value = 0.0;
        const std::size_t take = std::min<std::size_t>(sizeof value, size - i);
        std::memcpy(&value, data + i, take);
        i += take;
        if (kind % 4 == 2 && std::isfinite(value))
            store.set(position, value);
        else
            store.set(position,
                      SavedText{std::string(reinterpret_cast<const char*>(data + i - take), take)});
    }

    // The amount, keyed digit by digit.
    AmountKeypad keypad(sep);
    keypad.initialise();
    for (; i < size; ++i) {
        const int key = data[i] % 12;
        if (key < 10)
            keypad.digit(key);
        else if (key == 10)
            keypad.decimal();
        else
            keypad.cancel();
    }
    for (const std::string& row : ComputeEquivalents(store, base, keypad.Readout, sep))
        fuzz::checkShownNumber(row, sep);
    return 0;
}
