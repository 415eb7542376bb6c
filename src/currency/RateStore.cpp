// The rate store, the reader of the rates file and its atomic save.
#include "currency/RateStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <streambuf>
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
// than any number needs (MaxRateFieldBytes) is skipped to its end without being kept.
class FieldReader {
public:
    explicit FieldReader(std::filebuf& file) : m_file(file) {}

    // The next field as an entry, or nothing at the end of the file. A field ends at a comma, at
    // a line end (CR LF, or a lone LF or CR from a file edited elsewhere) or at the end of the
    // file; blanks before it are skipped. A read that meets the end of the file before its field
    // (a trailing comma or blanks included) is past the end.
    std::optional<RateEntry> next() {
        using Traits = std::filebuf::traits_type;
        int c = m_file.sgetc();
        while (c == ' ' || c == '\t') c = m_file.snextc();
        if (c == Traits::eof()) return std::nullopt;
        m_field.clear();
        bool tooLong = false;
        for (;;) {
            if (c == Traits::eof()) break;
            if (c == ',' || c == '\n') {
                m_file.sbumpc();
                break;
            }
            if (c == '\r') {
                if (m_file.snextc() == '\n') m_file.sbumpc();
                break;
            }
            if (m_field.size() < MaxRateFieldBytes)
                m_field.push_back(Traits::to_char_type(c));
            else
                tooLong = true;
            c = m_file.snextc();
        }
        if (tooLong) return RateEntry(Unusable{});
        if (m_field.empty()) return RateEntry(std::monostate{});
        if (const std::optional<double> value = parseFileNumber(m_field)) return RateEntry(*value);
        return RateEntry(Unusable{});
    }

private:
    std::filebuf& m_file;
    std::string m_field;
};

// Opening, `count` reads and closing, each a step of its own; read k goes to `sink(k, entry)`.
template <typename Sink>
std::vector<Failure> readFields(const std::filesystem::path& folder, int count, Sink&& sink) {
    std::vector<Failure> failures;
    const std::filesystem::path path = folder / RatesFileName;

    std::filebuf file;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        failures.push_back(Failure::FileNotFound);
    } else if (!std::filesystem::is_regular_file(status)) {
        // A folder, a pipe or a device is no rates file; a pipe would also block the opening and
        // a device could give bytes without end.
        failures.push_back(Failure::PathAccess);
    } else if (!file.open(path, std::ios::in | std::ios::binary)) {
        failures.push_back(Failure::PathAccess);
    }

    FieldReader reader(file);
    for (int k = 1; k <= count; ++k) {
        if (!file.is_open()) {
            failures.push_back(Failure::BadFileNumber);
            continue;
        }
        if (std::optional<RateEntry> entry = reader.next())
            sink(k, std::move(*entry));
        else
            failures.push_back(Failure::InputPastEnd);
    }

    file.close();  // closing a file that never opened is no failure
    return failures;
}

// ---- Writing -------------------------------------------------------------------------------

// The error number of a save refused because "Change.txt" is no regular file (reported as
// PathAccess, like a folder in its place).
constexpr int NotARegularFile = ENXIO;

Failure saveFailure(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return Failure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return Failure::PermissionDenied;
        default:
            return Failure::PathAccess;
    }
}

// The one call beyond standard C++: pushes the temporary file's bytes to the disk before the
// rename makes them the rates file. Returns 0 or the system's error number.
int syncToDisk(std::FILE* file) {
    if (::fsync(::fileno(file)) == 0) return 0;
    // A file system that cannot sync is no reason to refuse the save.
    return errno == EINVAL ? 0 : errno;
}

// Makes the rename itself durable; a failure here changes nothing the user could act on.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A stream buffer writing to a C file, keeping the error number of the first failed write.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(std::FILE* file) : m_file(file) {}
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (std::fputc(c, m_file) == EOF) return fail();
        return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(size), m_file);
        if (written < static_cast<std::size_t>(size)) fail();
        return static_cast<std::streamsize>(written);
    }
    int sync() override { return std::fflush(m_file) == 0 ? 0 : (fail(), -1); }

private:
    int_type fail() {
        if (m_error == 0) m_error = errno != 0 ? errno : EIO;
        return traits_type::eof();
    }
    std::FILE* m_file;
    int m_error = 0;
};

// The temporary file of a save: closed and removed unless the save kept it under its new name.
struct TemporaryFile {
    std::filesystem::path path;
    std::FILE* file = nullptr;
    bool renamed = false;

    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (file != nullptr) std::fclose(file);
        std::error_code ignored;
        if (!path.empty() && !renamed) std::filesystem::remove(path, ignored);
    }

    // Creates a new file ".Change.txt.XXXXXX" beside `target`; "x" makes the creation fail
    // rather than open a file that already exists (another save's, or a link planted there).
    // Returns 0 or the system's error number.
    int create(const std::filesystem::path& target) {
        static constexpr char Letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device seed;
        std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            std::string name = "." + target.filename().string() + ".";
            for (int k = 0; k < 6; ++k) name += Letters[pick(random)];
            const std::filesystem::path candidate = target.parent_path() / name;
            errno = 0;
            file = std::fopen(candidate.c_str(), "wbx");
            if (file != nullptr) {
                path = candidate;
                return 0;
            }
            error = errno != 0 ? errno : EIO;
        }
        return error;
    }

    // Flushes, syncs and closes the file. Returns 0 or the system's error number.
    int finish() {
        int error = std::fflush(file) == 0 ? 0 : errno;
        if (error == 0) error = syncToDisk(file);
        const int closed = std::fclose(file);
        file = nullptr;
        if (error == 0 && closed != 0) error = errno;
        return error;
    }
};

// The file that `path` leads to through its links: `path` itself when it is no link, the last
// link's target otherwise, which need not exist yet.
std::filesystem::path followLinks(std::filesystem::path path, std::error_code& error) {
    constexpr int MostLinks = 40;  // as many as the system itself follows
    for (int links = 0; links < MostLinks; ++links) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            error.clear();  // a path that does not exist is the file to create
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// Whether the regular file at `path` accepts writing, as it did when saves wrote it in place: a
// read-only "Change.txt" still refuses the save, although the folder would allow the rename. The
// probe creates nothing, changes nothing and cannot wait: should something other than a regular
// file have taken the name since it was looked at, the opening does not block (O_NONBLOCK),
// follows no link (O_NOFOLLOW) and the file is refused. Returns 0 or the system's error number.
int probeWritable(const std::filesystem::path& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat opened {};
    int error = 0;
    if (::fstat(fd, &opened) != 0)
        error = errno;
    else if (!S_ISREG(opened.st_mode))
        error = NotARegularFile;
    ::close(fd);
    return error;
}

bool writeAll(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

// The save itself; the store is not touched here. Returns 0 or the system's error number.
int replaceRatesFile(const std::filesystem::path& folder, std::string_view content,
                     const RatesWriter& writer) {
    // A "Change.txt" that is a link is saved through it: the file it points to is replaced, in
    // its own folder, and the link stays as the user made it.
    std::error_code error;
    const std::filesystem::path target = followLinks(folder / RatesFileName, error);
    if (error) return error.value();

    // Only a regular file is replaced. A folder, a named pipe, a socket or a device is left as it
    // is, and looked at without opening it: opening a pipe waits for a reader that may never
    // come, and renaming over a device node would destroy it.
    const std::filesystem::file_status old = std::filesystem::symlink_status(target, error);
    const bool hadFile = std::filesystem::exists(old);
    if (std::filesystem::is_directory(old)) return EISDIR;
    if (hadFile) {
        if (!std::filesystem::is_regular_file(old)) return NotARegularFile;
        if (const int refused = probeWritable(target)) return refused;
    }

    TemporaryFile temporary;
    if (const int created = temporary.create(target)) return created;
    if (hadFile) std::filesystem::permissions(temporary.path, old.permissions(), error);

    FileBuffer buffer(temporary.file);
    std::ostream out(&buffer);
    errno = 0;
    const bool written = writer ? writer(out, content) : writeAll(out, content);
    const int writerError = errno;
    if (written && out) out.flush();
    if (!written || !out) {
        if (buffer.error() != 0) return buffer.error();
        return writerError != 0 ? writerError : EIO;
    }
    if (const int finished = temporary.finish()) return finished;

    std::filesystem::rename(temporary.path, target, error);
    if (error) return error.value();
    temporary.renamed = true;
    syncFolder(target.parent_path());
    return 0;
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

std::optional<Failure> SaveRates(RateStore& store, const std::array<std::string, RateCount>& texts,
                                 const std::filesystem::path& folder, const RatesWriter& writer) {
    try {
        std::string content;
        for (const std::string& text : texts) {
            content += text;
            content += "\r\n";
        }
        if (const int error = replaceRatesFile(folder, content, writer)) return saveFailure(error);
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
