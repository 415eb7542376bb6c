// The central bank's rates into the editor's rows.
#include "editor/RateImport.h"

#include <array>
#include <ctime>
#include <optional>
#include <variant>
#include <vector>

namespace quorvel {

// Turns the bytes of a reference rates file into label texts of the editor. A refused reading
// returns before the state is touched; otherwise the old labels are noted, the message is built
// from them, and RateEditorState::import writes the rows.
CalendarDay localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 give January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ImportOutcome importReferenceRates(RateEditorState& state, std::string_view bytes,
                                   CalendarDay today) {
    const ReferenceReading reading = readReferenceRates(bytes, today);
    if (const auto* refusal = std::get_if<ReferenceRefusal>(&reading))
        return {false, refusal->reason};
    const ReferenceDay& day = std::get<ReferenceDay>(reading);

    const std::array<int, FloatingCount> rows = floatingRows();
    const std::array<std::string, FloatingCount> texts = inQuotationUnits(day);
    // The rows' rates before the import, which the message compares the new ones with.
    std::array<std::optional<double>, FloatingCount> current;
    std::vector<ImportedRate> rates;
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        // Must be read before the import overwrites the label; an empty or non-numeric one gives
        // no value.
        current[i] = state.labelRate(rows[i]);
        rates.push_back({rows[i], texts[i]});
    }
    const std::string message = importMessage(day, today, current, state.entry.separator());
    if (!state.import(rates)) return {false, "Ces cours n'ont pas pu être repris."};
    return {true, message};
}

}  // namespace quorvel
