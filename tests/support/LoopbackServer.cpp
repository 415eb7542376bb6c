// HTTP and TLS servers on 127.0.0.1 for the download tests.
#include "support/LoopbackServer.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <memory>
#include <stdexcept>

#ifndef QUORVEL_TEST_TLS_DATA
#error "QUORVEL_TEST_TLS_DATA must name the folder of the tests' certificate and key"
#endif

namespace quorvel::test {

namespace {

// A status without a case still gets a phrase, so a test can send any number: 503 goes out as "503
// Status".
QByteArray reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Each entry of `headers` is a whole "Name: value" without its line end, which is added here; the
// blank line closes the head, so a body can be appended directly.
QByteArray head(int status, const QList<QByteArray>& headers) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (const QByteArray& header : headers) text += header + "\r\n";
    return text + "Connection: close\r\n\r\n";
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

}  // namespace

LoopbackServer::LoopbackServer(Answer answer) : m_answer(std::move(answer)) {
    // No port is given, so the system picks a free one; port() and url() are of use only once this
    // has succeeded.
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1: " +
                                 m_server.errorString().toStdString());
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

QUrl LoopbackServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackServer::onConnection() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // The head may arrive in pieces, so each connection gathers its own bytes; the shared
        // pointer lets the handler, whose captures are const, append to them across calls.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            if (request->contains("\r\n\r\n")) return;  // answered already
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n")) return;
            // "GET /path HTTP/1.1"
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
            // Recorded before the answer runs, so a path shows in paths() even when the answer is
            // silence().
            m_paths.append(path);
            m_answer(*socket, path);
        });
    }
}

LoopbackServer::Answer respond(int status, QByteArray body, QList<QByteArray> headers,
                               bool announce) {
    // Without the length, the client can tell the end of the body only by the connection closing.
    if (announce) headers.append("Content-Length: " + QByteArray::number(body.size()));
    return [status, body, headers](QTcpSocket& socket, const QByteArray&) {
        socket.write(head(status, headers) + body);
        // Closes only after the queued bytes are written, so the response is not cut short.
        socket.disconnectFromHost();
    };
}

// With `announced` above zero, the client is left waiting for a body that never comes.
LoopbackServer::Answer headOnly(int status, qint64 announced) {
    return [status, announced](QTcpSocket& socket, const QByteArray&) {
        socket.write(head(status, {"Content-Length: " + QByteArray::number(announced)}));
        socket.flush();
    };
}

LoopbackServer::Answer silence() {
    return [](QTcpSocket&, const QByteArray&) {};
}

UntrustedTlsServer::UntrustedTlsServer() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(
        QSslCertificate(readAll(QStringLiteral(QUORVEL_TEST_TLS_DATA "/loopback-cert.pem"))));
    configuration.setPrivateKey(
        QSslKey(readAll(QStringLiteral(QUORVEL_TEST_TLS_DATA "/loopback-key.pem")), QSsl::Rsa));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Set before listening, so that the first connection already has the certificate and key.
    m_server.setSslConfiguration(configuration);
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1 for TLS");
    // The signal comes as the handshake starts, so a client that then rejects the certificate
    // still counts as reached.
    connect(&m_server, &QSslServer::startedEncryptionHandshake, this,
            [this](QSslSocket*) { m_reached = true; });
}

QUrl UntrustedTlsServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

}  // namespace quorvel::test
