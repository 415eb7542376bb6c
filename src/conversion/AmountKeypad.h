// The entry machine behind the on-screen digit, decimal, C and CE keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/KeypadEntry.h"

namespace quorvel {

// What was keyed last. The panels and the rate editor reach only NONE and NUMS; NEG and OPS are
// set by the calculator's operator keys, CE by its clear-entry key.
enum class EntryState { NONE, NUMS, NEG, OPS, CE };

// "NONE", "NUMS", "NEG", "OPS", "CE".
std::string_view text(EntryState state);

// The amount being keyed, as the text of the readout label. One instance per window that has a
// keypad: the four conversion panels, the calculator and the rate editor (whose readout is never
// shown: it copies the text into the selected rate label after each digit).
//
// With the locale's separator `sep` ("," on a French system, "." on an English one) the text
// always holds the separator, trailing when no decimals have been keyed ('12,'), so it can be
// shown unchanged and read at any time by parseLocaleNumber; on the calculator only, a lone "-"
// left by its minus key stands until the next digit or decimal key. The number of digits is not
// bounded: beyond some 309 integer digits the text still has a number's form but no longer fits a
// double, and its readers treat that as their own failure.
//
// Transitions (comma separator):
//   key      | NONE, OPS, CE  | NUMS, no point  | NUMS, point keyed | NEG
//   digit 5  | '5,'           | '12,' -> '125,' | '12,3' -> '12,35' | '-5,'
//   decimal  | '0,', point    | kept, point     | no change         | '-0,', point
//   C        | '0,', NONE     (from any state)
//   CE       | '0,', CE       (from any state)
// Every digit or decimal key leaves NUMS. Each operation below, and setReadout(), tells the
// function given to onChange() once it is done. A copy, or a keypad assigned another's value,
// keeps no function but its own: the view of one keypad is never told of another's changes.
struct AmountKeypad final : KeypadEntry {
    // `separator` is the locale's decimal separator, not empty. The keypad starts initialised.
    explicit AmountKeypad(std::string separator);

    std::string Readout;
    bool PointKeyed = false;
    EntryState state = EntryState::NONE;

    // Opening of the owning window: PointKeyed false, NONE, Readout the zero text. The window
    // then shows decimalCaption() on its decimal key.
    void initialise();

    // Digit key d (0..9; any other value is ignored): a new amount unless NUMS; before the
    // separator unless PointKeyed; a "-" in front when the amount begins in NEG. Leaves NUMS.
    void digit(int d) override;

    // Decimal key: the zero text (the negative zero text in NEG) unless NUMS, where the text is
    // kept; then PointKeyed and NUMS. A second press changes nothing.
    void decimal() override;

    // C on a conversion panel or in the rate editor: same as initialise(). The calculator's C
    // clears its operands too (CalculatorEngine::cancel).
    void cancel() override;

    // CE on the calculator: zero text, PointKeyed false, state CE.
    void cancelEntry();

    // Backspace: erases the last keyed character of the amount being keyed (NUMS only; after an
    // operator or "=", C or CE nothing is being keyed and nothing changes). A decimal goes
    // ('12,5' -> '12,' with the point still keyed, so the next digit is a decimal again); else
    // the keyed separator (PointKeyed false, the text kept: '12,' -> '12,'); else the last
    // digit ('123,' -> '12,'). Erasing the only digit left gives the zero text, with the state
    // the amount began in: NONE on a panel, CE on the calculator after an operator or CE.
    void backspace() override;

    // A paste: the keys of pastedKeys() ('0' to '9', '.' the decimal key) typed in place of the
    // amount being keyed, which is cleared first (back to the state the amount began in). A lone
    // "-" waiting for its amount (NEG) stays in front, as before a typed digit.
    void paste(std::string_view keys) override;

    // The readout written by the calculator's operator keys: a result, or a sign before its
    // amount.
    void setReadout(std::string text);

    // The readout as the clipboard takes it (copiedFigure).
    std::optional<std::string> copied() const override;
    const std::string& readout() const override { return Readout; }
    // The caption of the decimal key: the separator alone.
    const std::string& decimalCaption() const override { return sep; }
    const std::string& separator() const { return sep; }
    // "0" followed by the separator ("0," on a French system).
    std::string zeroText() const;

    void onChange(Changed changed) override;

private:
    // digit() and decimal() begin a new amount: the state they begin it in.
    void begin();
    // The rules of initialise(), digit(), decimal() and backspace(), untold.
    void clear();
    void keyDigit(int d);
    void keyDecimal();
    void erase();
    void changed() const;

    std::string sep;
    EntryState m_begunIn = EntryState::NONE;
    // The function told of the changes, which a copy does not take.
    struct Told {
        Changed changed;
        Told() = default;
        Told(const Told&) {}
        Told& operator=(const Told&) { return *this; }
    };
    Told m_told;
};

}  // namespace quorvel
