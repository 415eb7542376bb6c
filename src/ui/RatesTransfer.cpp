// One download inside the rates module.
#include "ui/RatesTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "ui/RatesRefusals.h"

namespace quorvel {

namespace {

FetchedFile refused(QString why) { return {{}, std::move(why)}; }

bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace

RatesTransfer::RatesTransfer(const QUrl& address, const DownloadLimits& limits,
                             const DownloadCallbacks& callbacks)
    : m_limits(limits), m_callbacks(callbacks), m_host(address.host()) {
    // The whole download, from the request to the last byte, not each wait on the socket.
    m_clock.setSingleShot(true);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this,
            [this] { finish(refused(downloadTimedOut(m_limits.timeoutMs))); });
    m_clock.start(m_limits.timeoutMs);
    if (!isWebAddress(address)) {
        // Told after the caller has its handle, as every other outcome is.
        QTimer::singleShot(0, this, [this, address] { finish(refused(addressNotWeb(address))); });
        return;
    }
    start(address);
}

RatesTransfer::~RatesTransfer() { stopReply(); }

void RatesTransfer::start(const QUrl& address) {
    QNetworkRequest request(address);
    // Each redirect is checked here (onRedirected): only https addresses are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // The body as the server stores it, so that its length is the one announced and the size
    // bound counts the bytes that arrive.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvel"));
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &RatesTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &RatesTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &RatesTransfer::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &RatesTransfer::onFinished);
}

qint64 RatesTransfer::announcedLength() const {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

int RatesTransfer::status() const {
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void RatesTransfer::onMetaData() {
    if (m_done) return;
    const int code = status();
    // A redirect's own headers say nothing of the file, and an error status is told when the
    // reply finishes, with its error.
    if (code >= 300) return;
    const qint64 announced = announcedLength();
    if (announced > m_limits.maxBytes)
        return finish(refused(announcedTooLarge(announced, m_limits.maxBytes)));
}

void RatesTransfer::onReadyRead() {
    if (m_done) return;
    // Read as it comes, so that no more than the bound (and one read) is ever held. The page that
    // comes with an error status is dropped, and said to be what it is once it passes the bound.
    if (const int code = status(); code >= 300) {
        m_dropped += m_reply->readAll().size();
        if (m_dropped > m_limits.maxBytes) return finish(refused(httpStatusRefused(code)));
        return;
    }
    const QByteArray received = m_reply->read(m_limits.maxBytes + 1 - m_body.size());
    if (received.isEmpty()) return;
    m_body += received;
    if (m_body.size() > m_limits.maxBytes)
        return finish(refused(downloadTooLarge(m_limits.maxBytes)));
    // Told at each arrival: Qt's own progress signal waits for a tenth of a second to pass
    // between two, and says nothing of a body that stalls.
    if (!m_callbacks.progress) return;
    ++m_inCallback;
    m_callbacks.progress(m_callbacks.context, m_body.size(), announcedLength());
    --m_inCallback;
}

void RatesTransfer::onRedirected(const QUrl& target) {
    if (m_done) return;
    if (target.scheme() != QLatin1String("https")) return finish(refused(redirectNotHttps(target)));
    m_host = target.host();
    m_body.clear();
    emit m_reply->redirectAllowed();
}

void RatesTransfer::onFinished() {
    if (m_done) return;
    onReadyRead();
    if (m_done) return;
    const QNetworkReply::NetworkError error = m_reply->error();
    const qint64 announced = announcedLength();
    if (error != QNetworkReply::NoError) {
        TransferFacts facts;
        facts.host = m_host;
        facts.status = status();
        facts.received = m_body.size();
        facts.announced = announced;
        facts.maxRedirects = m_limits.maxRedirects;
        return finish(refused(transferRefusal(error, facts)));
    }
    // A body cut short is an error of Qt's own (RemoteHostClosedError), with the bytes received.
    const int code = status();
    if (code < 200 || code >= 300) return finish(refused(httpStatusRefused(code)));
    finish({m_body, {}});
}

void RatesTransfer::stopReply() {
    if (!m_reply) return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Forgotten before it is aborted: abort() emits finished() at once, which must not reach us.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void RatesTransfer::finish(FetchedFile file) {
    if (m_done) return;
    m_done = true;
    m_clock.stop();
    stopReply();
    ++m_inCallback;
    if (m_callbacks.finished) m_callbacks.finished(m_callbacks.context, file);
    --m_inCallback;
    deleteLater();
}

void RatesTransfer::cancel() {
    m_done = true;
    m_clock.stop();
    stopReply();
    if (m_inCallback > 0)
        deleteLater();
    else
        delete this;
}

}  // namespace quorvel
