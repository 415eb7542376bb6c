// Bringing in the central bank's reference-rate files: reading one from disk (a zip gives its CSV
// entry) and downloading the daily file, both through the rates module (quorvel-rates.so), which
// the program loads on the first import or download, so that neither Qt Network nor the zip
// library is mapped before. What comes back is the file's bytes, which the core's reader
// (currency/ReferenceRates.h) turns into rates, or a French sentence saying why there are none
// (FetchedFile, with DownloadLimits, in ui/FetchedFile.h).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "ui/FetchedFile.h"

namespace quorvel {

// Reads the file at `path`. Over MaxReferenceFileBytes it is refused without being read. A zip
// (known by its first bytes, whatever its name) gives its CSV entry, its checksum verified and
// its size bounded; a damaged zip, one without a CSV entry, one whose entry fails its checksum or
// would inflate past the bound are refused. Any other file comes back as its bytes, whatever
// they hold: the core's reader decides whether they are rates. `module` names the rates module's
// file (tests); by default the one beside the program. A module that cannot be loaded is a
// refusal.
FetchedFile readReferenceFile(const QString& path, const QString& module = {});

// Where the daily file is downloaded from: the address in the environment variable
// QUORVEL_ECB_URL when it is set and not empty (a mirror, the tests' loopback server), else the
// bank's published address of eurofxref-daily.xml over HTTPS.
QUrl referenceRatesAddress();

// One download under way, made by startReferenceDownload. It runs on the caller's event loop,
// which never waits for it. finished() comes exactly once, unless cancel() came first; a
// receiver may destroy the download from its slot. Destroying a download that has not finished
// cancels it.
class ReferenceDownload : public QObject {
    Q_OBJECT
public:
    ~ReferenceDownload() override;
    // Stops the download; no signal comes after it. Harmless once it has finished.
    virtual void cancel() = 0;

signals:
    // The body received so far, and the size announced (-1 when none was).
    void progress(qint64 received, qint64 total);
    // The whole body, or why there is none.
    void finished(const quorvel::FetchedFile& file);
};

// Starts a GET of `address` (http or https; redirects followed only to https addresses, at most
// limits.maxRedirects of them) within `limits`. Every failure is a refusal in French: no
// network, a name that does not resolve, a server that cannot be reached, a TLS failure, an
// HTTP error status (named), the time limit, a body cut short or over the size limit, an address
// that is not http or https, a module that cannot be loaded. Even a refusal known at once comes
// through finished(), after this function has returned. `module` as for readReferenceFile.
std::unique_ptr<ReferenceDownload> startReferenceDownload(const QUrl& address,
                                                          DownloadLimits limits = {},
                                                          const QString& module = {});

}  // namespace quorvel
