// The entry machine behind the on-screen digit, decimal, C and CE keys.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// What was keyed last. The panels and the rate editor reach only NONE and NUMS.
enum class EntryState { NONE, NUMS, NEG, OPS, CE };

// "NONE", "NUMS", "NEG", "OPS", "CE".
std::string_view text(EntryState state);

// The amount being keyed, as the text of the readout label. With the locale's separator `sep`
// ("," on a French system) the text is at every moment a number that parseLocaleNumber accepts,
// trailing separator included ('12,'), or, on the calculator only, a lone "-" left by its minus
// key until the next digit or decimal key.
struct AmountKeypad {
    explicit AmountKeypad(std::string separator);

    std::string Readout;
    bool PointKeyed = false;
    EntryState state = EntryState::NONE;

    // Opening of the owning window: PointKeyed false, NONE, Readout the zero text.
    void initialise();

    // Digit key d (0..9): a new amount unless NUMS; before the separator unless PointKeyed;
    // a "-" in front when the amount begins in NEG. Leaves NUMS.
    void digit(int d);

    // Decimal key: "0," (or "-0," in NEG) unless NUMS; PointKeyed; NUMS.
    void decimal();

    // C on a conversion panel or in the rate editor: same as initialise().
    void cancel();

    // CE on the calculator: zero text, PointKeyed false, state CE.
    void cancelEntry();

    // The caption of the decimal key: the separator alone.
    const std::string& decimalCaption() const { return sep; }
    const std::string& separator() const { return sep; }
    std::string zeroText() const;

private:
    std::string sep;
};

}  // namespace quorvel
