// The rate editor's state and the rules of its keypad.
#include "editor/RateEditorState.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "conversion/FigureText.h"
#include "currency/NumberText.h"

namespace quorvel {

// Keeps the nineteen label texts, the selection and the keyed marks in step with one keypad entry
// and a rate store. Digits, erasures, pastes and imports reach a row through setLabel, which marks
// it keyed; stored rates come in through showStored, which clears the mark. save passes labels and
// marks together to SaveRates, so a label written without its mark would be saved under the wrong
// rule.
std::string normaliseRateText(std::string text) {
    // Each replacement rewrites the label, whose change event looks for the next comma; the
    // first comma found at the very start ends the chain.
    for (std::size_t p = text.find(','); p != std::string::npos && p > 0; p = text.find(','))
        text[p] = '.';
    // '1,2,3' leaves as '1.2.3', while ',5' comes back unchanged because its comma sits at
    // position 0.
    return text;
}

std::string rateLabelText(const RateEntry& entry, std::string_view sep) {
    return std::visit(
        [sep](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, double>) {
                return normaliseRateText(formatGeneral(value, sep).value_or(std::string()));
            } else if constexpr (std::is_same_v<T, SavedText>) {
                // A rate held as text follows the same comma rule as a number, so a saved '6,5'
                // shows as '6.5'.
                return normaliseRateText(value.text);
            } else {
                // Whatever else RateEntry can hold ends here as an empty label, including an
                // alternative added later.
                return std::string();
            }
        },
        entry);
}

RateEditorState::RateEditorState(std::string separator) : entry(std::move(separator)) {}

void RateEditorState::fillLabels(const RateStore& store) {
    for (int row = 1; row <= RateCount; ++row) showStored(row, store);
}

void RateEditorState::select(int row) {
    if (row < 1 || row > RateCount) return;
    // Runs even when the selected row is clicked again, so the next digit starts a new figure
    // instead of extending the old one.
    entry.initialise();
    for (int n = 1; n <= RateCount; ++n)
        SelectionFlags[static_cast<std::size_t>(n - 1)] = n == row ? 1 : 0;
}

std::optional<int> RateEditorState::selectedRow() const {
    for (int n = 1; n <= RateCount; ++n)
        if (SelectionFlags[static_cast<std::size_t>(n - 1)] == 1) return n;
    return std::nullopt;
}

void RateEditorState::digit(int d) {
    if (d < 0 || d > 9) return;
    // The mark comes first: a digit keyed with no row selected still counts as keying.
    RatesModified = 1;
    const std::optional<int> row = selectedRow();
    if (!row) return;
    entry.digit(d);
    // The label takes the whole readout, not just the new digit, so the stored rate shown until
    // then is replaced.
    setLabel(*row, entry.Readout);
}

void RateEditorState::decimal() { entry.decimal(); }

void RateEditorState::backspace() {
    const std::optional<int> row = selectedRow();
    // Outside NUMS the label can show a stored or imported rate that the readout does not hold;
    // copying the readout would overwrite it and mark the row keyed.
    if (!row || entry.state != EntryState::NUMS) return;
    entry.backspace();
    setLabel(*row, entry.Readout);
}

void RateEditorState::paste(std::string_view keys) {
    RatesModified = 1;
    const std::optional<int> row = selectedRow();
    if (!row) return;
    entry.paste(keys);
    setLabel(*row, entry.Readout);
}

std::optional<std::string> RateEditorState::copiedRate() const {
    const std::optional<int> row = selectedRow();
    if (!row) return std::nullopt;
    std::string text = labelTexts[static_cast<std::size_t>(*row - 1)];
    // The label writes a point for the locale's comma.
    const std::string& sep = entry.separator();
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, sep);
    return copiedFigure(text, sep);
}

bool RateEditorState::import(std::span<const ImportedRate> rates) {
    if (rates.empty()) return false;
    // The whole list is checked before the first write, so a refusal leaves no row half imported:
    // rows 3, 5, 3 fail at the third item with nothing changed.
    std::array<bool, RateCount> named{};
    for (const ImportedRate& rate : rates) {
        if (rate.row < 1 || rate.row > RateCount || rate.text.empty()) return false;
        bool& seen = named[static_cast<std::size_t>(rate.row - 1)];
        if (seen) return false;
        seen = true;
    }
    RatesModified = 1;
    entry.initialise();
    for (const ImportedRate& rate : rates) setLabel(rate.row, rate.text);
    return true;
}

std::optional<double> RateEditorState::labelRate(int row) const {
    if (row < 1 || row > RateCount) return std::nullopt;
    return parseFileNumber(labelTexts[static_cast<std::size_t>(row - 1)]);
}

void RateEditorState::cancel(const RateStore& store) {
    entry.cancel();
    // With no row selected only the keypad is reset.
    if (const std::optional<int> row = selectedRow()) showStored(*row, store);
}

std::optional<Failure> RateEditorState::save(RateStore& store,
                                             const std::filesystem::path& folder) {
    const std::string separator = entry.separator();
    // The lambda's parameter is a store entry that hides the keypad member of the same name, hence
    // the separator taken beforehand.
    const RatesToSave rates{labelTexts, m_keyed, [&separator](const RateEntry& entry) {
                                return rateLabelText(entry, separator);
                            }};
    if (std::optional<Failure> failure = SaveRates(store, rates, folder)) return failure;
    // Refilling clears the keyed marks and overwrites typed texts, so it has to wait until
    // SaveRates has succeeded.
    fillLabels(store);
    RatesModified = 0;
    return std::nullopt;
}

void RateEditorState::setLabel(int row, std::string text) {
    // Unchecked index: callers pass a row from selectedRow or one that import has validated.
    const std::size_t i = static_cast<std::size_t>(row - 1);
    labelTexts[i] = normaliseRateText(std::move(text));
    m_keyed[i] = true;
}

void RateEditorState::showStored(int row, const RateStore& store) {
    const std::size_t i = static_cast<std::size_t>(row - 1);
    labelTexts[i] = rateLabelText(store.entry(row), entry.separator());
    m_keyed[i] = false;
}

}  // namespace quorvel
