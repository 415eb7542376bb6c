// The calculator's targets, the texts under its displays and the conversion of its readout.
#include "calculator/CurrencyReadout.h"

#include <array>

#include "currency/FourDecimal.h"
#include "currency/NumberText.h"

namespace quorvel {
namespace {

// The load sequence and the "&Dollar" entry write "Dollar", Permuter "Dollars".
// The mark's stored rate counts hundreds of marks per euro while the labels say "Marks": the
// calculator alone scales it, so 100 euros show about 195,583 marks.
constexpr std::array<CalcTargetInfo, 3> Targets{{
    {CalcTarget::Franc, FFR, "Francs", "Francs", "fr", 1.0},
    {CalcTarget::Dollar, USD, "Dollar", "Dollars", "us", 1.0},
    {CalcTarget::Mark, DEM, "Marks", "Marks", "de", 100.0},
}};

constexpr bool inTargetOrder() {
    for (CalcTarget target : CalcTargets)
        if (Targets[calcTargetIndex(target)].target != target) return false;
    return true;
}
static_assert(inTargetOrder(), "calcTargetInfo() finds a target's row by its index");

constexpr std::string_view Euros = "Euros";

}  // namespace

const CalcTargetInfo& calcTargetInfo(CalcTarget target) { return Targets[calcTargetIndex(target)]; }

ReadoutLabels loadLabels(const CalcTargetInfo& target) { return {Euros, target.loadWord}; }

ReadoutLabels permuterLabels(const CalcTargetInfo& target, bool permuted) {
    if (permuted) return {target.permuterWord, Euros};
    return {Euros, target.permuterWord};
}

ReadoutConversion convertReadout(std::string_view readout, std::string_view sep,
                                 const RateStore& store, const CalcTargetInfo& target,
                                 bool permuted) {
    // A negative amount is never converted; the display shows "0," then, with a comma even
    // where the separator is a point.
    if (readout.starts_with('-')) return std::string("0,");

    const std::optional<double> stored = store.rate(target.position);
    if (!stored) return Failure::DivisionByZero;
    const double rate = *stored * target.rateScale;
    if (permuted && rate == 0.0) return Failure::DivisionByZero;

    const std::optional<double> amount = parseLocaleNumber(readout, sep);
    if (!amount) return Failure::Overflow;

    const double value = permuted ? *amount / rate : *amount * rate;
    const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(value);
    if (!rounded) return Failure::Overflow;
    return rounded->text(sep);
}

}  // namespace quorvel
