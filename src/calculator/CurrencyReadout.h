// The calculator's second display: its three target currencies and the conversion of the readout.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "currency/CurrencyTable.h"
#include "currency/Failure.h"
#include "currency/RateStore.h"

namespace quorvel {

// The calculator's target currency, the program-wide CalcTarget record: the franc, the dollar or
// the mark, in the order of the "&Calculette" popup and of the calculator's menu.
enum class CalcTarget { Franc = 1, Dollar = 2, Mark = 3 };

inline constexpr std::array<CalcTarget, 3> CalcTargets{CalcTarget::Franc, CalcTarget::Dollar,
                                                       CalcTarget::Mark};

// What the calculator shows and reads for a target.
struct CalcTargetInfo {
    CalcTarget target;
    int position;                   // the rate's position in the store and the file: FFR, USD, DEM
    std::string_view loadWord;      // under ReadOut2 after the load sequence or a currency entry
    std::string_view permuterWord;  // the currency word that Permuter writes
    std::string_view flag;          // ISO code of the flag shown for the target
    double rateScale;               // the stored rate times this is the rate the calculator uses
};

const CalcTargetInfo& calcTargetInfo(CalcTarget target);

// The index of a target in CalcTargets (and in the calculator's rows of flags and entries).
constexpr std::size_t calcTargetIndex(CalcTarget target) {
    return static_cast<std::size_t>(static_cast<int>(target) - 1);
}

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

// ReadOut2's text, or the failure for which ReadOut2 shows no figure.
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
