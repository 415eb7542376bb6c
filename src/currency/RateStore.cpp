// The rate store, the reader of the rates file, and the save that hands the file's bytes to the
// atomic replacement.
#include "currency/RateStore.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <memory>
#include <system_error>

#include "currency/NumberText.h"

namespace quorvel {
namespace {

std::size_t indexOf(int position) {
    assert(position >= 1 && position <= RateCount);
    return static_cast<std::size_t>(position - 1);
}

// ---- Reading -------------------------------------------------------------------------------

// The fields of an open rates file, one at a time, straight from the file's buffer: the file is
// never held in memory, so a huge file costs no more than its first fields, and a field longer
// than any number needs (MaxRateFieldBytes) is skipped to its end without being kept. It is C's
// stdio, not a C++ file stream: the process's first C++ stream builds the C++ library's locale,
// which the first window opened would pay between its key and its showing.
class FieldReader {
public:
    explicit FieldReader(std::FILE* file) : m_file(file) {}

    // The next field as an entry, or nothing at the end of the file. A field ends at a comma, at
    // a line end (CR LF, or a lone LF or CR from a file edited elsewhere) or at the end of the
    // file; blanks before it are skipped. A read that meets the end of the file before its field
    // (a trailing comma or blanks included) is past the end.
    std::optional<RateEntry> next() {
        int c = get();
        while (c == ' ' || c == '\t') c = get();
        if (c == EOF) return std::nullopt;
        m_field.clear();
        bool tooLong = false;
        for (; c != EOF && c != ',' && c != '\n'; c = get()) {
            if (c == '\r') {
                const int after = get();
                if (after != '\n' && after != EOF) std::ungetc(after, m_file);
                break;
            }
            if (m_field.size() < MaxRateFieldBytes)
                m_field.push_back(static_cast<char>(c));
            else
                tooLong = true;
        }
        if (tooLong) return RateEntry(Unusable{});
        if (m_field.empty()) return RateEntry(std::monostate{});
        if (const std::optional<double> value = parseFileNumber(m_field)) return RateEntry(*value);
        return RateEntry(Unusable{});
    }

private:
    // One byte, or EOF at the end or on a read error. The file is this reader's alone, so the
    // stream's lock is not taken for each byte (a long field is read byte by byte to its end).
    int get() { return getc_unlocked(m_file); }

    std::FILE* m_file;
    std::string m_field;
};

// Opening, `count` reads and closing, each a step of its own; read k goes to `sink(k, entry)`.
template <typename Sink>
std::vector<Failure> readFields(const std::filesystem::path& folder, int count, Sink&& sink) {
    std::vector<Failure> failures;
    const std::filesystem::path path = folder / RatesFileName;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        failures.push_back(Failure::FileNotFound);
    } else if (!std::filesystem::is_regular_file(status)) {
        // A folder, a pipe or a device is no rates file; a pipe would also block the opening and
        // a device could give bytes without end.
        failures.push_back(Failure::PathAccess);
    } else {
        file.reset(std::fopen(path.c_str(), "rb"));
        if (!file) failures.push_back(Failure::PathAccess);
    }

    FieldReader reader(file.get());
    for (int k = 1; k <= count; ++k) {
        if (!file) {
            failures.push_back(Failure::BadFileNumber);
            continue;
        }
        if (std::optional<RateEntry> entry = reader.next())
            sink(k, std::move(*entry));
        else
            failures.push_back(Failure::InputPastEnd);
    }

    return failures;  // the file is closed as `file` goes; a read-only close cannot fail
}

// ---- Writing -------------------------------------------------------------------------------

// An entry as the file means it: empty, a number, or no number. A text saved from the store and
// the number the file gives back for it are the same value.
std::variant<std::monostate, double, Unusable> meaning(const RateEntry& entry) {
    if (const SavedText* saved = std::get_if<SavedText>(&entry)) {
        if (saved->text.empty()) return std::monostate{};
        if (const std::optional<double> value = parseFileNumber(saved->text)) return *value;
        return Unusable{};
    }
    if (const double* value = std::get_if<double>(&entry)) return *value;
    if (std::holds_alternative<Unusable>(entry)) return Unusable{};
    return std::monostate{};
}

// The texts to write: the caller's, but for the rows it did not key that changed in the file
// since `store` read it, which keep the file's value.
std::array<std::string, RateCount> textsToWrite(const RateStore& store, const RatesToSave& rates,
                                                const std::filesystem::path& folder) {
    std::array<std::string, RateCount> texts = rates.texts;
    if (std::find(rates.keyed.begin(), rates.keyed.end(), false) == rates.keyed.end()) return texts;
    assert(rates.fileText);
    // A field the reader cannot give (a file gone, shorter, or no regular file) keeps the
    // store's entry, so it counts as unchanged.
    RateStore now = store;
    LoadRates(now, folder);
    for (int position = 1; position <= RateCount; ++position) {
        const std::size_t i = indexOf(position);
        if (rates.keyed[i] || meaning(now.entry(position)) == meaning(store.entry(position)))
            continue;
        texts[i] = rates.fileText(now.entry(position));
    }
    return texts;
}

}  // namespace

const RateEntry& RateStore::entry(int position) const { return m_entries[indexOf(position)]; }

void RateStore::set(int position, RateEntry value) {
    m_entries[indexOf(position)] = std::move(value);
}

std::optional<double> RateStore::rate(int position) const {
    const RateEntry& value = entry(position);
    if (const double* number = std::get_if<double>(&value)) return *number;
    if (const SavedText* saved = std::get_if<SavedText>(&value))
        return parseFileNumber(saved->text);
    return std::nullopt;
}

bool RateStore::isEmpty(int position) const {
    const RateEntry& value = entry(position);
    if (const SavedText* saved = std::get_if<SavedText>(&value)) return saved->text.empty();
    return std::holds_alternative<std::monostate>(value);
}

std::vector<Failure> LoadRates(RateStore& store, const std::filesystem::path& folder) {
    return readFields(folder, RateCount,
                      [&store](int k, RateEntry entry) { store.set(k, std::move(entry)); });
}

std::vector<Failure> LoadRate(RateStore& store, int n, const std::filesystem::path& folder) {
    assert(n >= 1 && n <= RateCount);
    if (n < 1 || n > RateCount) return {};
    // The fields before n are read and dropped.
    return readFields(folder, n, [&store, n](int k, RateEntry entry) {
        if (k == n) store.set(n, std::move(entry));
    });
}

std::optional<Failure> SaveRates(RateStore& store, const RatesToSave& rates,
                                 const std::filesystem::path& folder,
                                 const ReplacementSeams& seams) {
    try {
        // Another copy of the program saving at the same moment waits, so that it reads the file
        // as this save leaves it, not as both found it.
        const FolderLock lock(folder);
        const std::array<std::string, RateCount> texts = textsToWrite(store, rates, folder);
        std::string content;
        for (const std::string& text : texts) {
            content += text;
            content += "\r\n";
        }
        if (std::optional<Failure> failure = replaceFile(folder / RatesFileName, content, seams))
            return failure;
        // Only now does the store take the texts: a save that failed must not look saved to the
        // editor's C key, which shows the stored entries.
        for (int position = 1; position <= RateCount; ++position)
            store.set(position, SavedText{texts[indexOf(position)]});
        return std::nullopt;
    } catch (...) {
        // Out of memory, or a writer that threw: the temporary file is gone, the old file whole.
        return Failure::PathAccess;
    }
}

}  // namespace quorvel
