// The program-wide store of the nineteen rates and the rates file "Change.txt" that fills it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "currency/CurrencyTable.h"
#include "currency/Failure.h"

namespace quorvel {

// The text written by the last save, character for character ('53.' stays '53.').
struct SavedText {
    std::string text;
    friend bool operator==(const SavedText&, const SavedText&) = default;
};

// A field of the rates file that is not a number; it gives no usable rate.
struct Unusable {
    friend bool operator==(const Unusable&, const Unusable&) = default;
};

// Empty (never read, or read from an empty field), a number read from the file, the text of the
// last save, or a field that was not a number.
using RateEntry = std::variant<std::monostate, double, SavedText, Unusable>;

inline constexpr std::string_view RatesFileName = "Change.txt";

class RateStore {
public:
    // Positions 1..19 in table order (FFR .. JPY); the euro has no entry, its rate is 1.
    const RateEntry& entry(int position) const;
    void set(int position, RateEntry value);

    // The entry as a number: a number read, or a saved text read by the rates file's rules.
    // Nothing for an empty entry, an unusable field or a saved text that is not a number.
    std::optional<double> rate(int position) const;

    bool isEmpty(int position) const;

private:
    std::array<RateEntry, RateCount> m_entries{};
};

// Fills positions 1..19 from "Change.txt" in `folder`. Every step stands on its own: opening the
// file, each of the nineteen reads, closing. Returns the failures in the order they happened:
// a missing file gives FileNotFound then nineteen BadFileNumber; a file with 18 fields gives one
// InputPastEnd and keeps the JPY entry. A failed read leaves its entry as it was.
std::vector<Failure> LoadRates(RateStore& store, const std::filesystem::path& folder = ".");

// Reads fields 1..n (n = 1, 2 or 3) and stores only field n, in position n; the fields before it
// are read and dropped and no other entry changes. Failures as for LoadRates (n + 1 reports
// for a missing file).
std::vector<Failure> LoadRate(RateStore& store, int n, const std::filesystem::path& folder = ".");

// Writes bytes to the temporary file of a save; returns false when the write failed. The default
// writes to the stream and flushes it; tests hand in one that fails part-way.
using RatesWriter = std::function<bool(std::ostream&, std::string_view)>;

// Saves the nineteen rate texts (position order) as "Change.txt" in `folder`: the texts joined by
// CR LF, followed by one more CR LF. The file is replaced atomically: the bytes go to a temporary
// file in the same folder, which is flushed, synced and renamed over "Change.txt", so after any
// failure the old file is whole. On success every entry becomes a SavedText of its text and
// nothing is returned. On failure the store and the file are unchanged and the failure
// (DiskFull, PermissionDenied or PathAccess) is returned, so the caller keeps its unsaved mark.
std::optional<Failure> SaveRates(RateStore& store, const std::array<std::string, RateCount>& texts,
                                 const std::filesystem::path& folder = ".",
                                 const RatesWriter& writer = {});

}  // namespace quorvel
