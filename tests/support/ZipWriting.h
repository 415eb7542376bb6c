// Zips written in memory with libzip, for the tests and benchmarks of the rates files, and the
// hand edits that damage one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::test {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// A zip holding these entries, deflated, in that order. Throws std::runtime_error when libzip
// fails.
std::string zipOf(const std::vector<ZipEntry>& entries);

// The offsets in `zip` of the first entry's local header and of its central directory record.
struct EntryHeaders {
    std::size_t local = 0;
    std::size_t central = 0;
};
EntryHeaders firstEntryHeaders(const std::string& zip);

// Flips the lowest bit of the first entry's CRC, in its local header and in the central
// directory alike, so that the archive stays consistent and only the checksum is wrong.
void flipFirstCrc(std::string& zip);

// Writes `size` as the first entry's uncompressed size, in both headers: an entry that declares
// less than it holds.
void declareFirstSize(std::string& zip, std::uint32_t size);

}  // namespace quorvel::test
