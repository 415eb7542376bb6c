// One download inside the rates module: a GET through QNetworkAccessManager within its limits.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "ui/FetchedFile.h"

class QNetworkReply;

namespace quorvel {

// Runs on the event loop of the thread that made it. Its outcome goes to the callbacks' finished
// exactly once, after which it deletes itself; cancel() ends it without a word.
class RatesTransfer final : public QObject {
public:
    RatesTransfer(const QUrl& address, const DownloadLimits& limits,
                  const DownloadCallbacks& callbacks);
    ~RatesTransfer() override;

    // Stops the download silently and deletes the transfer (later when called from one of its
    // own callbacks).
    void cancel();

private:
    void start(const QUrl& address);
    void onMetaData();
    void onReadyRead();
    void onRedirected(const QUrl& target);
    void onFinished();
    // Ends the transfer with that outcome: the reply is stopped and forgotten, finished() is
    // told, and the transfer deletes itself once its callers have returned.
    void finish(FetchedFile file);
    void stopReply();
    qint64 announcedLength() const;
    int status() const;

    DownloadLimits m_limits;
    DownloadCallbacks m_callbacks;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QTimer m_clock;
    QByteArray m_body;
    qint64 m_dropped = 0;
    QString m_host;
    bool m_done = false;
    int m_inCallback = 0;
};

}  // namespace quorvel
