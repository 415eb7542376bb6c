// The program-wide store of the nineteen rates and the rates file "Change.txt" that fills it.
#pragma once

#include <array>
#include <cstddef>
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

// Fills positions 1..19 from "Change.txt" in `folder`. Every step stands on its own: opening the
// file, each of the nineteen reads, closing. Returns the failures in the order they happened:
// a missing file gives FileNotFound then nineteen BadFileNumber; a "Change.txt" that exists but
// is no readable file (a folder, a pipe, no permission) gives PathAccess then nineteen
// BadFileNumber; each read beyond the end of the file gives InputPastEnd. A failed read leaves
// its entry as it was. A field ends at a comma or a line end (CR LF, LF or CR); blanks before it
// are skipped; it is read with "." as separator whatever the locale (parseFileNumber). An empty
// field gives an empty entry; any other field that is not a number, or longer than 64 KiB, gives
// Unusable. Fields beyond the last one asked for are not read.
std::vector<Failure> LoadRates(RateStore& store, const std::filesystem::path& folder = ".");

// Reads fields 1..n (n = 1, 2 or 3) and stores only field n, in position n; the fields before it
// are read and dropped and no other entry changes. Failures as for LoadRates (n + 1 reports
// for a missing file).
std::vector<Failure> LoadRate(RateStore& store, int n, const std::filesystem::path& folder = ".");

// Writes bytes to the temporary file of a save; returns false when the write failed, with errno
// telling why when the writer knows (ENOSPC for a full disk). The default writes to the stream
// and flushes it; tests hand in one that fails part-way.
using RatesWriter = std::function<bool(std::ostream&, std::string_view)>;

// Saves the nineteen rate texts (position order) as "Change.txt" in `folder`: the texts joined by
// CR LF, followed by one more CR LF, byte for byte. The file is replaced, never rewritten in
// place: the bytes go to a new temporary file ".Change.txt.XXXXXX" in the same folder (created
// exclusively), which is flushed, synced to disk and renamed over "Change.txt", so after any
// failure or crash the old file is whole. A read-only "Change.txt" still refuses the save, and
// the new file takes the old one's permissions. A "Change.txt" that is a link is saved through
// it. Only a regular file is replaced: a folder, a named pipe, a socket or a device (itself or at
// the end of the links) is looked at without being opened, refused and left as it is, so no step
// waits on anything but the disk.
// On success every entry becomes a SavedText of its text and nothing is returned. On failure the
// temporary file is removed, the file and the store are unchanged (so the editor's C key does not
// show unsaved texts as saved) and the failure is returned, so the caller keeps its unsaved mark:
// DiskFull (no space, quota), PermissionDenied (access refused, read-only file system) or
// PathAccess (anything else: a "Change.txt" that is no regular file, a loop of links, a missing
// folder, a writer that failed without saying why).
std::optional<Failure> SaveRates(RateStore& store, const std::array<std::string, RateCount>& texts,
                                 const std::filesystem::path& folder = ".",
                                 const RatesWriter& writer = {});

}  // namespace quorvel
