// The amount keypad's key rules, shared by the panels, the calculator and the rate editor.
#include "conversion/AmountKeypad.h"

#include <utility>

#include "currency/NumberText.h"

namespace quorvel {

std::string_view text(EntryState state) {
    switch (state) {
        case EntryState::NONE:
            return "NONE";
        case EntryState::NUMS:
            return "NUMS";
        case EntryState::NEG:
            return "NEG";
        case EntryState::OPS:
            return "OPS";
        case EntryState::CE:
            return "CE";
    }
    return "NONE";
}

AmountKeypad::AmountKeypad(std::string separator) : sep(std::move(separator)) { initialise(); }

void AmountKeypad::initialise() {
    PointKeyed = false;
    state = EntryState::NONE;
    Readout = zeroText();
}

void AmountKeypad::digit(int d) {
    if (d < 0 || d > 9) return;
    const char key = static_cast<char>('0' + d);
    if (state != EntryState::NUMS) {
        Readout = sep;
        PointKeyed = false;
    }
    if (PointKeyed) {
        Readout += key;
    } else {
        // Until the decimal key is pressed the separator trails the digits keyed so far.
        std::string whole = Readout.substr(0, Readout.find(sep));
        whole += key;
        whole += sep;
        Readout = std::move(whole);
    }
    if (state == EntryState::NEG) Readout.insert(0, 1, '-');
    state = EntryState::NUMS;
}

void AmountKeypad::decimal() {
    if (state == EntryState::NEG) {
        Readout = "-" + zeroText();
    } else if (state != EntryState::NUMS) {
        Readout = zeroText();
    }
    PointKeyed = true;
    state = EntryState::NUMS;
}

void AmountKeypad::cancel() { initialise(); }

void AmountKeypad::cancelEntry() {
    Readout = zeroText();
    PointKeyed = false;
    state = EntryState::CE;
}

std::string AmountKeypad::zeroText() const { return quorvel::zeroText(sep); }

}  // namespace quorvel
