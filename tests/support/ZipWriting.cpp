// Zips written in memory with libzip.
#include "support/ZipWriting.h"

#include <zip.h>

#include <stdexcept>

namespace quorvel::test {

namespace {

// Builds a zip by letting libzip write into a memory buffer and reading that buffer back, and
// alters header fields of a finished zip in place. While writing, ownership decides each error
// path: the archive takes over the target source once it opens, and an extra reference keeps the
// buffer alive after the archive is closed or discarded. The edits first locate both headers of
// the first entry, then change the same field in each so that the two still agree.
[[noreturn]] void fail(const char* what, zip_error_t* error) {
    // Copied into a string before zip_error_fini, which releases the text that zip_error_strerror
    // returned.
    std::string why = std::string(what) + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw std::runtime_error(why);
}

// Least significant byte first, as zip stores numbers: 0x01020304 becomes 04 03 02 01. The four
// bytes must already exist, as the string is not grown.
void put32(std::string& zip, std::size_t at, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) zip[at + byte] = char((value >> (8 * byte)) & 0xff);
}

}  // namespace

std::string zipOf(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) fail("zip_source_buffer_create", &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        fail("zip_open_from_source", &error);
    }
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(target);
    for (const ZipEntry& entry : entries) {
        // The 0 tells libzip not to free the bytes. It does not copy them either, so the entries
        // must stay unchanged until zip_close has read them.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (!data || zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add owns the source only when it succeeds, so after a failure it is still
            // ours; freeing null does nothing.
            zip_source_free(data);
            zip_discard(archive);
            zip_source_free(target);
            throw std::runtime_error("zip_file_add " + entry.name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        zip_source_free(target);
        throw std::runtime_error("zip_close failed");
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::string bytes;
    if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
        zip_source_free(target);
        throw std::runtime_error("the written zip cannot be read back");
    }
    bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    // A failed read returns -1 and ends here too. The source is already released, so the throw
    // leaves nothing to free.
    if (read != zip_int64_t(bytes.size())) throw std::runtime_error("short read of the zip");
    return bytes;
}

// A zip without entries throws, since it starts with its end record and not with a local header.
EntryHeaders firstEntryHeaders(const std::string& zip) {
    EntryHeaders headers;
    if (zip.compare(0, 4, "PK\x03\x04") != 0) throw std::runtime_error("no local header first");
    headers.local = 0;
    headers.central = zip.find("PK\x01\x02");
    if (headers.central == std::string::npos) throw std::runtime_error("no central directory");
    return headers;
}

void flipFirstCrc(std::string& zip) {
    const EntryHeaders headers = firstEntryHeaders(zip);
    // The CRC is stored low byte first, so its lowest bit is in the first byte. A second flip
    // restores it.
    zip[headers.local + 14] = char(zip[headers.local + 14] ^ 1);
    zip[headers.central + 16] = char(zip[headers.central + 16] ^ 1);
}

void declareFirstSize(std::string& zip, std::uint32_t size) {
    const EntryHeaders headers = firstEntryHeaders(zip);
    put32(zip, headers.local + 22, size);
    put32(zip, headers.central + 24, size);
}

}  // namespace quorvel::test
