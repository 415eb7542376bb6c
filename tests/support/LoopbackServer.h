// HTTP and TLS servers on 127.0.0.1 that a test starts and stops itself, for the downloads.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

namespace quorvel::test {

// Listens on 127.0.0.1, on a port the system chooses, until destroyed. Each connection's answer
// runs once its request's head has arrived; the socket is the server's, kept open until the answer
// closes it or the server goes.
class LoopbackServer final : public QObject {
public:
    using Answer = std::function<void(QTcpSocket& socket, const QByteArray& path)>;
    explicit LoopbackServer(Answer answer);

    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path = QStringLiteral("/eurofxref-daily.xml")) const;
    quint16 port() const { return m_server.serverPort(); }
    // The paths asked for, in order.
    const QList<QByteArray>& paths() const { return m_paths; }

private:
    void onConnection();

    QTcpServer m_server;
    Answer m_answer;
    QList<QByteArray> m_paths;
};

// Answers: a whole response (its length announced unless `announce` is false, the connection
// closed after it); the head only, with a length, the connection kept open; nothing at all.
LoopbackServer::Answer respond(int status, QByteArray body, QList<QByteArray> headers = {},
                               bool announce = true);
LoopbackServer::Answer headOnly(int status, qint64 announced);
LoopbackServer::Answer silence();

// A TLS server on 127.0.0.1 with a self-signed certificate made for the tests, which no client
// trusts: a handshake with it fails as one with a forged or intercepting server does.
class UntrustedTlsServer final : public QObject {
public:
    UntrustedTlsServer();
    QUrl url(const QString& path = QStringLiteral("/eurofxref-daily.xml")) const;
    // Whether a client has connected (its handshake refused or not).
    bool reached() const { return m_reached; }

private:
    QSslServer m_server;
    bool m_reached = false;
};

}  // namespace quorvel::test
