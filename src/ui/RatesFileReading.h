// Reading a rates file from disk inside the rates module: its bytes, or a zip's CSV entry.
#pragma once

#include <QByteArray>
#include <QString>

#include "ui/FetchedFile.h"

namespace quorvel {

// Whether `bytes` begin as a zip does (a local file header, or the end record of an empty zip).
bool looksLikeZip(const QByteArray& bytes);

// The one CSV entry of the zip in `zip`, inflated and checked against its CRC, at most
// MaxReferenceFileBytes; or the refusal.
FetchedFile csvEntryOf(const QByteArray& zip);

// The file at `path` (readReferenceFile).
FetchedFile readRatesFile(const QString& path);

}  // namespace quorvel
