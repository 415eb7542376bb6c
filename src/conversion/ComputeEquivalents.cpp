// The cross-rate arithmetic of a conversion panel.
#include "conversion/ComputeEquivalents.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "currency/FourDecimal.h"
#include "currency/NumberText.h"

namespace quorvel {
namespace {

// The euro panel: A x r(X), unrounded. An empty rate counts as zero there.
void euroRows(std::array<std::string, RateCount>& rows, const RateStore& store, double amount,
              std::string_view sep) {
    const std::array<int, RateCount> order = panelRowOrder(EUR);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int position = order[k];
        std::optional<double> rate = store.isEmpty(position) ? 0.0 : store.rate(position);
        if (!rate) continue;                          // an unusable rate: the row stays empty
        appendGeneral(rows[k], amount * *rate, sep);  // an overflow appends nothing
    }
}

// The franc, mark and dollar panels: A / r(B) for the euro row, (A x r(X)) / r(B) for the others,
// the product first, rounded to four decimals.
void crossRows(std::array<std::string, RateCount>& rows, const RateStore& store, int base,
               double amount, std::string_view sep) {
    const std::optional<double> baseRate = store.rate(base);
    if (!baseRate || *baseRate == 0.0 || !std::isfinite(*baseRate)) return;
    const std::array<int, RateCount> order = panelRowOrder(base);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int position = order[k];
        double value = 0.0;
        if (position == EUR) {
            value = amount / *baseRate;
        } else {
            const std::optional<double> rate = store.rate(position);
            if (!rate) continue;
            value = (amount * *rate) / *baseRate;
        }
        if (const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(value))
            rounded->appendText(rows[k], sep);
    }
}

}  // namespace

std::array<std::string, RateCount> ComputeEquivalents(const RateStore& store, int basePosition,
                                                      std::string_view amountText,
                                                      std::string_view sep) {
    std::array<std::string, RateCount> rows;
    try {
        const std::optional<double> amount = parseLocaleNumber(amountText, sep);
        const bool panelBase = basePosition == EUR || basePosition == FFR || basePosition == USD ||
                               basePosition == DEM;
        if (!amount || !panelBase) return rows;
        if (basePosition == EUR)
            euroRows(rows, store, *amount, sep);
        else
            crossRows(rows, store, basePosition, *amount, sep);
    } catch (...) {
        // Only running out of memory can throw here; the rows then show nothing.
        for (std::string& row : rows) row.clear();
    }
    return rows;
}

namespace {

// The same entry to the bit: a rate of -0 or a NaN is no other rate's equal.
bool sameEntry(const RateEntry& a, const RateEntry& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a))
        return std::bit_cast<std::uint64_t>(*x) ==
               std::bit_cast<std::uint64_t>(std::get<double>(b));
    return a == b;
}

}  // namespace

bool Equivalents::sameInputs(const RateStore& store, int basePosition, std::string_view amountText,
                             std::string_view sep) const {
    if (!m_computed || basePosition != m_base || amountText != m_amount || sep != m_sep)
        return false;
    for (int position = 1; position <= RateCount; ++position)
        if (!sameEntry(store.entry(position), m_entries[static_cast<std::size_t>(position - 1)]))
            return false;
    return true;
}

std::optional<std::array<std::string, RateCount>> Equivalents::changed(const RateStore& store,
                                                                       int basePosition,
                                                                       std::string_view amountText,
                                                                       std::string_view sep) {
    if (sameInputs(store, basePosition, amountText, sep)) return std::nullopt;
    std::array<std::string, RateCount> rows =
        ComputeEquivalents(store, basePosition, amountText, sep);
    try {
        for (int position = 1; position <= RateCount; ++position)
            m_entries[static_cast<std::size_t>(position - 1)] = store.entry(position);
        m_base = basePosition;
        m_amount = amountText;
        m_sep = sep;
        m_computed = true;
    } catch (...) {
        // Out of memory while remembering: the next call computes again.
        m_computed = false;
    }
    return rows;
}

}  // namespace quorvel
