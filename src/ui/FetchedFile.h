// The records that pass between the program and the rates module (ReferenceFiles.h,
// RatesModule.h): what a read or a download brought, the bounds of a download, and how a
// download reports back.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace quorvel {

// What a read or a download brought: the file's bytes, or why not (a French sentence, shown to
// the user as it is). Exactly one of the two is set.
struct FetchedFile {
    QByteArray bytes;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The largest file an import reads, and the largest CSV a zip may inflate to.
inline constexpr qint64 MaxReferenceFileBytes = qint64(64) * 1024 * 1024;

// The bounds of one download: the whole of it, from the request to the last byte, and the body.
// Passing either aborts the download at once. Tests give short ones.
struct DownloadLimits {
    int timeoutMs = 20000;
    qint64 maxBytes = qint64(1) << 20;
    int maxRedirects = 5;
};

// How a download in the module reports back to the program's side, which owns `context`.
// `finished` comes exactly once unless the download is cancelled first; after it the module
// frees the download itself, and its handle is no longer valid.
struct DownloadCallbacks {
    void* context = nullptr;
    void (*progress)(void* context, qint64 received, qint64 total) = nullptr;
    void (*finished)(void* context, const FetchedFile& file) = nullptr;
};

}  // namespace quorvel

Q_DECLARE_METATYPE(quorvel::FetchedFile)
