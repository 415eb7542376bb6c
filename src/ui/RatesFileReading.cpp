// Reading a rates file from disk inside the rates module: the zips through libzip.
#include "ui/RatesFileReading.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "ui/RatesRefusals.h"

namespace quorvel {

namespace {

FetchedFile refused(QString why) { return {{}, std::move(why)}; }

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

bool isCsvName(const QString& name) {
    return !name.endsWith(u'/') && name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

}  // namespace

bool looksLikeZip(const QByteArray& bytes) {
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

FetchedFile csvEntryOf(const QByteArray& zip) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays the caller's: libzip reads it in place and frees nothing of it.
    zip_source_t* source =
        zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return refused(zipDamaged());
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return refused(zipDamaged());
    }

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_int64_t csv = -1;
    QString name;
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!raw) return refused(zipDamaged());
        const QString entry = QString::fromUtf8(raw);
        if (!isCsvName(entry)) continue;
        if (csv >= 0) return refused(zipWithSeveralCsv());
        csv = index;
        name = entry;
    }
    if (csv < 0) return refused(zipWithoutCsv());

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(csv), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return refused(zipDamaged());
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return refused(zipEntryEncrypted(name));
    if ((stat.valid & ZIP_STAT_COMP_METHOD) &&
        !zip_compression_method_supported(stat.comp_method, 0))
        return refused(zipEntryUnsupported(name));
    // The size the archive declares is refused past the bound before anything is inflated; the
    // inflating below stops one byte past the declared size, so an entry that declares less than
    // it holds never grows past the bound either.
    if (stat.size > zip_uint64_t(MaxReferenceFileBytes))
        return refused(zipEntryTooLarge(name, MaxReferenceFileBytes));

    std::unique_ptr<zip_file_t, EntryCloser> entry(
        zip_fopen_index(archive.get(), zip_uint64_t(csv), 0));
    if (!entry) {
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        if (code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            return refused(zipEntryEncrypted(name));
        if (code == ZIP_ER_COMPNOTSUPP) return refused(zipEntryUnsupported(name));
        return refused(zipEntryDamaged(name));
    }
    const qint64 declared = qint64(stat.size);
    QByteArray bytes(declared + 1, Qt::Uninitialized);
    qint64 filled = 0;
    // libzip checks the CRC when the entry has been read to its end: the read that finds the end
    // fails when the checksum is wrong.
    for (;;) {
        const zip_int64_t read =
            zip_fread(entry.get(), bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (read < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(entry.get()));
            return refused(code == ZIP_ER_CRC ? zipEntryBadChecksum(name) : zipEntryDamaged(name));
        }
        if (read == 0) break;
        filled += read;
        if (filled > declared) return refused(zipEntryDamaged(name));
    }
    if (filled != declared) return refused(zipEntryDamaged(name));
    bytes.truncate(filled);
    return {bytes, {}};
}

FetchedFile readRatesFile(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists()) return refused(fileMissing(name));
    // A folder, a pipe or a device: a pipe would block the window until someone writes to it.
    if (!info.isFile()) return refused(fileNotRegular(name));
    if (info.size() > MaxReferenceFileBytes)
        return refused(fileTooLarge(name, MaxReferenceFileBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refused(fileUnreadable(name));
    // One byte past the bound tells a file that grew since its size was read.
    QByteArray bytes = file.read(MaxReferenceFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return refused(fileUnreadable(name));
    if (bytes.size() > MaxReferenceFileBytes)
        return refused(fileTooLarge(name, MaxReferenceFileBytes));
    if (looksLikeZip(bytes)) return csvEntryOf(bytes);
    return {bytes, {}};
}

}  // namespace quorvel
