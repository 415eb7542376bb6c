// Any text pasted into an entry: a refused text is refused whole, and an accepted one gives an
// entry the keypad's keys could make, holding every digit of the text and nothing else, which
// Backspace then erases key by key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "conversion/AmountKeypad.h"
#include "conversion/FigureText.h"

namespace {

// What a text may hold besides its digits and marks: the blanks of the paste rule, in UTF-8.
bool onlyBlanks(std::string_view rest) {
    std::string left(rest);
    for (std::string_view blank : {"\u00A0", "\u2009", "\u202F", " ", "\t", "\n", "\r"}) {
        std::size_t at = 0;
        while ((at = left.find(blank, at)) != std::string::npos) left.erase(at, blank.size());
    }
    return left.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size == 0) return 0;
    const std::string sep = (data[0] & 1) ? "." : ",";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<std::string> keys = pastedKeys(text);
    std::string digits;
    std::string others;
    int marks = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == ',' || c == '.')
            ++marks;
        else
            others += c;
    }
    if (!keys) {
        // Digits and at most one mark, short enough, are a number.
        if (!digits.empty() && marks <= 1 && others.empty() && text.size() <= PasteLimit)
            fuzz::fail("a plain number was refused", text);
        return 0;
    }
    if (digits.empty() || marks > 1 || !onlyBlanks(others) || text.size() > 4 * PasteLimit)
        fuzz::fail("an accepted text holds more than a number", text);

    // From an opening, from an amount keyed, and after a calculator's lone minus.
    for (int start = 0; start < 3; ++start) {
        AmountKeypad keypad(sep);
        if (start == 1) {
            keypad.digit(4);
            keypad.decimal();
            keypad.digit(2);
        } else if (start == 2) {
            keypad.Readout = "-";
            keypad.state = EntryState::NEG;
        }
        keypad.paste(*keys);
        const std::string& readout = keypad.Readout;
        fuzz::checkReadout(readout, sep);
        if (keypad.state != EntryState::NUMS) fuzz::fail("a paste left no amount keyed", readout);
        if ((start == 2) != readout.starts_with('-')) fuzz::fail("the sign changed", readout);
        if (keypad.PointKeyed != (marks == 1)) fuzz::fail("the mark was lost or made", readout);
        // Every digit of the text, in order, and only the zero the decimal key shows before a
        // leading mark.
        std::string shown;
        for (const char c : readout)
            if (c >= '0' && c <= '9') shown += c;
        if (shown != digits && shown != "0" + digits)
            fuzz::fail("the entry does not hold the text's digits", readout);
        // Backspace erases down to the zero text, one keyed character at a time.
        for (std::size_t i = 0; i <= keys->size() + 1; ++i) {
            keypad.backspace();
            fuzz::checkReadout(keypad.Readout, sep);
        }
        if (keypad.Readout != keypad.zeroText())
            fuzz::fail("Backspace left characters", keypad.Readout);
    }
    return 0;
}
