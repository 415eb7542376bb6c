// The decimal separator in the texts of tests: written as a comma, run with a comma and a point.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::test {

// The one placeholder for the separator in expected texts and key sequences.
inline constexpr char SeparatorMark = ',';

// `text` with every SeparatorMark replaced by `sep`. The tables of the number texts, which hold
// commas and points of their own, mark the separator with another character.
inline std::string withSeparator(std::string_view text, std::string_view sep,
                                 char marker = SeparatorMark) {
    std::string out;
    for (char c : text) {
        if (c == marker)
            out += sep;
        else
            out += c;
    }
    return out;
}

}  // namespace quorvel::test
