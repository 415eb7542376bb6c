// The rates module: reading the central bank's files (the zips through libzip) and downloading
// the daily one through Qt Network, loaded by ReferenceFiles.cpp on the first import or download
// so that neither library is mapped into the program before.
#include "ui/RatesModule.h"

#include <QString>
#include <QUrl>

#include "ui/RatesFileReading.h"
#include "ui/RatesTransfer.h"

extern "C" Q_DECL_EXPORT void quorvel_rates_read_file(const QString& path,
                                                      quorvel::FetchedFile& out) {
    out = quorvel::readRatesFile(path);
}

extern "C" Q_DECL_EXPORT void* quorvel_rates_start_download(
    const QUrl& address, const quorvel::DownloadLimits& limits,
    const quorvel::DownloadCallbacks& callbacks) {
    return new quorvel::RatesTransfer(address, limits, callbacks);
}

extern "C" Q_DECL_EXPORT void quorvel_rates_cancel_download(void* download) {
    static_cast<quorvel::RatesTransfer*>(download)->cancel();
}
