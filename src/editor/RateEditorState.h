// The rate editor's state and the rules of its keypad: selection, entry, labels and save mark.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "conversion/AmountKeypad.h"
#include "currency/CurrencyTable.h"
#include "currency/Failure.h"
#include "currency/RateStore.h"

namespace quorvel {

// A rate label's text with its decimal comma turned into a point: the first "," after the first
// character becomes "." and the rule runs again on the result, as the label's change event does.
// A comma in the first character stops it (such a text never reaches a rate label).
std::string normaliseRateText(std::string text);

// A store entry as a rate label shows it: a number in the locale's general form with `sep`,
// normalised ('6,5' becomes '6.5'); a saved text as it was saved; empty for an empty entry, an
// unusable field or a number that has no text (an infinity).
std::string rateLabelText(const RateEntry& entry, std::string_view sep);

// A rate brought into a row from outside the keypad (the bank's rates): the row 1..19 and its
// text, digits with a point as the rates file writes them.
struct ImportedRate {
    int row;
    std::string text;
};

// The window state of the rate editor (frmMiseajour) besides its controls. Rows are 1..19 in
// table order (FFR .. JPY); `labelTexts[n - 1]` is the text of rate label n, which the window
// copies into lblFFR .. lblJPY after every operation. A new editor starts with no row selected
// and RatesModified 0, so its keys never write into a row that is not marked.
class RateEditorState {
public:
    // `separator` is the locale's decimal separator. The keypad starts initialised.
    explicit RateEditorState(std::string separator);

    std::array<int, RateCount> SelectionFlags{};  // 1 = the row the keypad writes into
    int RatesModified = 0;                        // 1 = a digit key was pressed since the save
    AmountKeypad entry;                           // its Readout is never shown
    std::array<std::string, RateCount> labelTexts;

    // The texts of an opening: every rate label from its store entry (rateLabelText). Touches
    // neither the selection nor RatesModified; the keypad is initialised by the caller's step.
    void fillLabels(const RateStore& store);

    // Option n clicked (n = 1..19): the keypad's initialisation, flag n 1 and the others 0. No
    // label text changes.
    void select(int row);

    // The selected row 1..19, or nothing before the first selection.
    std::optional<int> selectedRow() const;

    // Digit key d: RatesModified 1 first, whether or not a row is selected; then, for the
    // selected row only, the keypad's digit rule and the label = the readout, normalised.
    void digit(int d);

    // Decimal key: the keypad's decimal rule. Writes no label and leaves RatesModified.
    void decimal();

    // Backspace: the keypad's backspace rule on the selected row's entry, and its label = the
    // readout, normalised, when a character was erased. Nothing before the first selection, nor
    // before the first key after it (the row shows its stored rate, which no key has typed).
    void backspace();

    // A paste of the keys of pastedKeys(): as a digit, RatesModified 1 first, whether or not a
    // row is selected; then, for the selected row only, the keypad's paste rule and the label =
    // the readout, normalised.
    void paste(std::string_view keys);

    // The selected row's rate as the clipboard takes it: the label's text with the locale's
    // separator and without a trailing one ("4." gives "4" and "6.5" gives "6,5" in French).
    // Nothing before the first selection.
    std::optional<std::string> copiedRate() const;

    // An import: each rate's text becomes its row's label as keyed digits would (normalised, the
    // row marked keyed, so a save writes it over another program's change to the file), and
    // RatesModified 1; every other row keeps its label. The entry ends (the keypad's
    // initialisation), so the next digit begins a new one in the selected row; the selection is
    // kept. False, and nothing changes, when `rates` is empty, names a row outside 1..19 or
    // twice, or holds an empty text.
    bool import(std::span<const ImportedRate> rates);

    // Row n's label read as a rate (as the rates file reads it); nothing for an empty label or
    // one that is not a number.
    std::optional<double> labelRate(int row) const;

    // C: the keypad's initialisation, and the selected row's label back to its store entry (the
    // row is no longer keyed). RatesModified, the selection and the other labels are unchanged.
    void cancel(const RateStore& store);

    // Saves the nineteen label texts through SaveRates into `folder`, the rows keyed since the
    // labels were filled from the store marked as keyed: a row that another program changed in
    // the file meanwhile, and that was not keyed here, keeps the file's value. On success the
    // labels are filled again from the store, so they show exactly what was saved, and
    // RatesModified becomes 0. On a failure RatesModified, the labels and the keyed rows stay as
    // they were and the failure is returned. Selection and the entry are unchanged either way.
    std::optional<Failure> save(RateStore& store, const std::filesystem::path& folder);

private:
    // Writes a keyed text into a row's label and marks the row as keyed.
    void setLabel(int row, std::string text);
    // Fills a row's label from its store entry; the row is no longer keyed.
    void showStored(int row, const RateStore& store);

    std::array<bool, RateCount> m_keyed{};
};

// The editor's rate entry as its keypad keys it: the rules above on `state`, C putting the
// selected row back as `store` holds it, Ctrl+C copying the selected row's rate. Both are kept by
// reference and must outlive the entry.
class SelectedRateEntry final : public KeypadEntry {
public:
    SelectedRateEntry(RateEditorState& state, const RateStore& store)
        : m_state(state), m_store(store) {}

    void digit(int d) override { m_state.digit(d); }
    void decimal() override { m_state.decimal(); }
    void cancel() override { m_state.cancel(m_store); }
    void backspace() override { m_state.backspace(); }
    void paste(std::string_view keys) override { m_state.paste(keys); }
    std::optional<std::string> copied() const override { return m_state.copiedRate(); }
    const std::string& readout() const override { return m_state.entry.readout(); }
    const std::string& decimalCaption() const override { return m_state.entry.decimalCaption(); }
    // The state's amount tells of every change, the selection's and an import's included.
    void onChange(Changed changed) override { m_state.entry.onChange(std::move(changed)); }

private:
    RateEditorState& m_state;
    const RateStore& m_store;
};

}  // namespace quorvel
