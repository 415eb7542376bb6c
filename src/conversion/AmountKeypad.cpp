// The amount keypad's key rules, shared by the panels, the calculator and the rate editor.
#include "conversion/AmountKeypad.h"

#include <utility>

#include "conversion/FigureText.h"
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
    // Reached only by a value outside the enumerators; it reads as NONE.
    return "NONE";
}

AmountKeypad::AmountKeypad(std::string separator) : sep(std::move(separator)) { clear(); }

// Holds a single listener: a second call replaces the first.
void AmountKeypad::onChange(Changed changed) { m_told.changed = std::move(changed); }

void AmountKeypad::changed() const {
    if (m_told.changed) m_told.changed();
}

// Tells no listener, so callers that need the display refreshed call changed() themselves, as
// initialise() does.
void AmountKeypad::clear() {
    PointKeyed = false;
    state = EntryState::NONE;
    Readout = zeroText();
}

void AmountKeypad::initialise() {
    clear();
    changed();
}

void AmountKeypad::digit(int d) {
    // An index out of range leaves the entry untouched and tells no listener.
    if (d < 0 || d > 9) return;
    keyDigit(d);
    changed();
}

void AmountKeypad::keyDigit(int d) {
    const char key = static_cast<char>('0' + d);
    // The first digit replaces whatever is shown. Starting from the bare separator gives the
    // branch below an empty whole part, so with "," the keys 7, 2 show "7," then "72,".
    if (state != EntryState::NUMS) {
        begin();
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
    // Only the first digit of an operand begun in NEG gets here, since the state turns to NUMS
    // next; the sign is therefore added once.
    if (state == EntryState::NEG) Readout.insert(0, 1, '-');
    state = EntryState::NUMS;
}

void AmountKeypad::decimal() {
    keyDecimal();
    changed();
}

void AmountKeypad::keyDecimal() {
    if (state != EntryState::NUMS) begin();
    if (state == EntryState::NEG) {
        Readout = "-" + zeroText();
    } else if (state != EntryState::NUMS) {
        Readout = zeroText();
    }
    // In mid-entry this is the only effect: the separator already trails the digits, and later
    // digits now go after it.
    PointKeyed = true;
    state = EntryState::NUMS;
}

void AmountKeypad::cancel() { initialise(); }

void AmountKeypad::begin() { m_begunIn = state; }

void AmountKeypad::backspace() {
    erase();
    changed();
}

void AmountKeypad::erase() {
    if (state != EntryState::NUMS) return;
    const std::size_t at = Readout.find(sep);
    if (at == std::string::npos) return;
    if (PointKeyed) {
        // "72,5" first loses its 5; the next press only takes back the decimal key, leaving "72,"
        // on show.
        if (Readout.size() > at + sep.size())
            Readout.pop_back();
        else
            PointKeyed = false;
        return;
    }
    // The sign is not counted as a digit, so "-5," falls through to the zero text and loses its
    // sign.
    const std::size_t first = Readout.starts_with('-') ? 1 : 0;
    if (at - first > 1) {
        Readout.erase(at - 1, 1);
        return;
    }
    Readout = zeroText();
    state = m_begunIn == EntryState::NONE ? EntryState::NONE : EntryState::CE;
}

void AmountKeypad::paste(std::string_view keys) {
    if (state == EntryState::NUMS) {
        // Going back to the state the operand began in makes the first pasted key replace it, with
        // its minus sign again if that was NEG.
        state = m_begunIn;
        PointKeyed = false;
    }
    for (const char key : keys) {
        if (key == '.')
            keyDecimal();
        else if (key >= '0' && key <= '9')
            keyDigit(key - '0');
    }
    changed();
}

void AmountKeypad::cancelEntry() {
    Readout = zeroText();
    PointKeyed = false;
    state = EntryState::CE;
    changed();
}

// State and PointKeyed stay as they are, so the next key follows the state, not this text.
void AmountKeypad::setReadout(std::string text) {
    Readout = std::move(text);
    changed();
}

std::optional<std::string> AmountKeypad::copied() const { return copiedFigure(Readout, sep); }

std::string AmountKeypad::zeroText() const { return quorvel::zeroText(sep); }

}  // namespace quorvel
