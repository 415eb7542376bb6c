// The entry points of the rates module (RatesModule.cpp), which ReferenceFiles.cpp loads by name
// on the first import or download: reading a rates file, and starting and cancelling a download.
#pragma once

#include <QtGlobal>

#include "ui/FetchedFile.h"

class QString;
class QUrl;

// Reads the file at `path` into `out` (readReferenceFile).
extern "C" void quorvel_rates_read_file(const QString& path, quorvel::FetchedFile& out);
// Starts a download on the calling thread's event loop and gives its handle
// (startReferenceDownload). Every outcome, a refusal known at once included, comes later through
// `callbacks.finished`.
extern "C" void* quorvel_rates_start_download(const QUrl& address,
                                              const quorvel::DownloadLimits& limits,
                                              const quorvel::DownloadCallbacks& callbacks);
// Stops a download that has not finished, silently, and frees it.
extern "C" void quorvel_rates_cancel_download(void* download);

// The names the loader resolves in the module.
inline constexpr char QuorvelRatesReadFileSymbol[] = "quorvel_rates_read_file";
inline constexpr char QuorvelRatesStartDownloadSymbol[] = "quorvel_rates_start_download";
inline constexpr char QuorvelRatesCancelDownloadSymbol[] = "quorvel_rates_cancel_download";
