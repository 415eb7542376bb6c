// The program-wide store of the nineteen rates and the rates file "Change.txt" that fills it.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "currency/CurrencyTable.h"
#include "currency/Failure.h"
#include "currency/FileReplacement.h"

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

// The longest field of the rates file that is kept and read; a longer one is unusable.
inline constexpr std::size_t MaxRateFieldBytes = 64 * 1024;

class RateStore {
public:
    // Positions 1..19 in table order (FFR .. JPY); the euro has no entry, its rate is 1.
    const RateEntry& entry(int position) const;
    void set(int position, RateEntry value);

    // The entry as a number: a number read, or a saved text read by the rates file's rules.
    // Nothing for an empty entry, an unusable field or a saved text that is not a number.
    std::optional<double> rate(int position) const;

    // True for an entry never read, read from an empty field, or saved from an empty text.
    bool isEmpty(int position) const;

private:
    std::array<RateEntry, RateCount> m_entries{};
};

// Fills positions 1..19 from "Change.txt" in `folder` and returns the failures in the order they
// happened: a missing file gives FileNotFound then nineteen BadFileNumber; a "Change.txt" that is
// no readable file (a folder, a pipe, no permission) gives PathAccess then nineteen
// BadFileNumber; each read beyond the end of the file gives InputPastEnd. A failed read leaves
// its entry as it was; an empty field gives an empty entry, any other that is not a number
// Unusable. (How fields are read: docs/architecture.md, "The rates file".)
std::vector<Failure> LoadRates(RateStore& store, const std::filesystem::path& folder = ".");

// Reads fields 1..n (n = 1, 2 or 3) and stores only field n, in position n; the fields before it
// are read and dropped and no other entry changes. Failures as for LoadRates (n + 1 reports
// for a missing file).
std::vector<Failure> LoadRate(RateStore& store, int n, const std::filesystem::path& folder = ".");

// What a save writes: the nineteen texts in position order, and which of them the caller keyed
// (changed since it filled them from the store). A row not keyed gives way to a value another
// program wrote into the file since the store read it, written as `fileText` gives it (which may
// be left empty when every row is keyed).
struct RatesToSave {
    std::array<std::string, RateCount> texts;
    std::array<bool, RateCount> keyed{};
    std::function<std::string(const RateEntry&)> fileText;
};

// Saves the rates as "Change.txt" in `folder`: each of the nineteen texts followed by CR LF, byte
// for byte, except the rows not keyed that another program changed in the file meanwhile, which
// keep the file's value. The old file stays whole whatever happens to the save. On success every
// entry becomes a SavedText of the text written and nothing is returned. On failure the file and
// the store are unchanged (so the editor's C key does not show unsaved texts as saved) and the
// failure is returned, so the caller keeps its unsaved mark: DiskFull, PermissionDenied or
// PathAccess (also for a writer that threw). (How: docs/architecture.md, "The rates file".)
std::optional<Failure> SaveRates(RateStore& store, const RatesToSave& rates,
                                 const std::filesystem::path& folder = ".",
                                 const ReplacementSeams& seams = {});

}  // namespace quorvel
