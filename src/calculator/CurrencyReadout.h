// The calculator's second display: its three target currencies and the conversion of the readout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "currency/Failure.h"
#include "currency/RateStore.h"

namespace quorvel {

// A target of the calculator (CalcTarget): 1 franc, 2 dollar, 3 mark.
struct CalcTargetInfo {
    int target;                     // 1, 2 or 3: also the rate's position in the store and file
    std::string_view loadWord;      // under ReadOut2 after the load sequence or a currency entry
    std::string_view permuterWord;  // the currency word that Permuter writes
    std::string_view flag;          // ISO code of the flag shown for the target
    double rateScale;               // the stored rate times this is the rate the calculator uses
};

inline constexpr int FirstCalcTarget = 1;
inline constexpr int LastCalcTarget = 3;

// The target 1, 2 or 3; nothing for any other value.
std::optional<CalcTargetInfo> calcTargetInfo(int target);

// The texts of lbl1 (under Readout) and lbl2 (under ReadOut2).
struct ReadoutLabels {
    std::string_view lbl1;
    std::string_view lbl2;
    friend bool operator==(const ReadoutLabels&, const ReadoutLabels&) = default;
};

// After the load sequence and a currency entry: "Euros" and the target's load word ("Dollar").
ReadoutLabels loadLabels(const CalcTargetInfo& target);

// As Permuter sets them: the currencies of Readout and ReadOut2 in that order, with the
// target's Permuter word ("Dollars"): "Euros" first when off, the currency first when on.
ReadoutLabels permuterLabels(const CalcTargetInfo& target, bool permuted);

// ReadOut2's text, or the failure that leaves it as it was.
using ReadoutConversion = std::variant<std::string, Failure>;

// The tick's conversion of the readout's text (read with the locale's separator `sep`) with the
// target's rate from `store`: the amount times the rate when `permuted` is off, divided by it
// when on, as a four-decimal number's text ("65", "15,3846"). A readout that begins with "-" (a
// negative result, a lone minus sign) is never converted and gives the literal "0,", whatever
// the separator. The mark's rate is stored in hundreds of marks per euro: the calculator uses it
// times 100, so its figures count single marks. Failures: DivisionByZero for an empty or
// unusable rate, and for a zero rate when dividing; Overflow for a result beyond the
// four-decimal range or a readout beyond the range of a double.
ReadoutConversion convertReadout(std::string_view readout, std::string_view sep,
                                 const RateStore& store, const CalcTargetInfo& target,
                                 bool permuted);

}  // namespace quorvel
