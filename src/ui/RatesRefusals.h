// The French sentences of the rates module: why a file or a download brought no rates file.
#pragma once

#include <QNetworkReply>
#include <QString>
#include <QtGlobal>

namespace quorvel {

// A size as the sentences give it: "1 Mio", "64 Kio", "1500 octets".
QString sizeText(qint64 bytes);

// Reading a file.
QString fileMissing(const QString& name);
QString fileNotRegular(const QString& name);
QString fileUnreadable(const QString& name);
QString fileTooLarge(const QString& name, qint64 limit);
// Reading a zip.
QString zipDamaged();
QString zipWithoutCsv();
QString zipWithSeveralCsv();
QString zipEntryEncrypted(const QString& entry);
QString zipEntryUnsupported(const QString& entry);
QString zipEntryTooLarge(const QString& entry, qint64 limit);
QString zipEntryBadChecksum(const QString& entry);
QString zipEntryDamaged(const QString& entry);

// Downloading.
QString addressNotWeb(const QUrl& address);
QString redirectNotHttps(const QUrl& target);
QString downloadTimedOut(int timeoutMs);
QString downloadTooLarge(qint64 limit);
QString announcedTooLarge(qint64 announced, qint64 limit);
QString downloadCutShort(qint64 received, qint64 announced);
QString httpStatusRefused(int status);

// What a download that failed with `error` says. `host` is the server's name, `status` the HTTP
// status of the answer (0: none), `received` the body bytes received and `announced` the length
// the answer gave (-1: none), `maxRedirects` the bound on redirects.
struct TransferFacts {
    QString host;
    int status = 0;
    qint64 received = 0;
    qint64 announced = -1;
    int maxRedirects = 0;
};
QString transferRefusal(QNetworkReply::NetworkError error, const TransferFacts& facts);

}  // namespace quorvel
