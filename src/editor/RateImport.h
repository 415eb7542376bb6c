// The central bank's rates brought into the rate editor's rows, without a window.
#pragma once

#include <string>
#include <string_view>

#include "currency/ReferenceRates.h"
#include "editor/RateEditorState.h"

namespace quorvel {

// The machine's date, in its own time zone.
CalendarDay localToday();

// The title of the import's messages.
inline constexpr std::string_view ImportTitle = "Cours de la BCE";

// What an import tells the user: whether the rows were filled, and the message, which names the
// day and the rates when they were, and says why not otherwise.
struct ImportOutcome {
    bool filled = false;
    std::string message;
};

// Reads `bytes` (a chosen file's or a download's) as the bank's rates, checked against `today`.
// When they are, the eight floating rows of `state` receive the day's rates in their quotation
// units through RateEditorState::import (keyed, RatesModified 1), the eleven irrevocable rows
// keep theirs, and the message names the day, its age and the rates that move by more than a
// factor of two against the rows' labels. Otherwise the message is the refusal's reason and
// `state` does not change.
ImportOutcome importReferenceRates(RateEditorState& state, std::string_view bytes,
                                   CalendarDay today);

}  // namespace quorvel
