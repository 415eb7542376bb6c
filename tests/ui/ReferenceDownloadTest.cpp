// Downloads through the rates module's real loader, from servers on 127.0.0.1 that each test
// starts itself: the file, every failure as its French refusal, the limits, and cancelling.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/WindowTesting.h"
#include "ui/ReferenceFiles.h"

#ifndef QUORVEL_TEST_RATES_MODULE
#error "QUORVEL_TEST_RATES_MODULE must name the built rates module"
#endif

namespace quorvel {
namespace {

using test::LoopbackServer;

// Runs whole downloads over local sockets and checks the one outcome each of them tells: the bytes
// of the file, a refusal, or silence after a cancel. startInto starts a download and records its
// signals in an Outcome, awaitFinished runs the event loop until a finished signal is recorded,
// and settle runs it a little longer so that a surplus signal would be seen. The handlers keep a
// reference to the Outcome, so each test declares it before the download and it is destroyed after
// it. Most tests are tables whose rows pair a situation with the expected result.
const QString Module = QStringLiteral(QUORVEL_TEST_RATES_MODULE);

// The longest any outcome may take here; every limit that a case waits for is far shorter.
constexpr int Patience = 10000;

// Served as the body of the successful downloads and compared byte for byte with what arrives; its
// size is also the total that the progress test expects.
const QByteArray DailyXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
    "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
    "<Cube><Cube time='2027-01-02'><Cube currency='USD' rate='1.1617'/>"
    "<Cube currency='JPY' rate='185.24'/></Cube></Cube>\n</gesmes:Envelope>\n";

// What a download told, in order.
struct Outcome {
    // A list and not a single value, so that a download that finishes twice shows as a size of 2.
    std::vector<FetchedFile> finished;
    // Bytes received, then the total, in the order of the signal's arguments.
    std::vector<std::pair<qint64, qint64>> progress;
};

// Connects the handlers only after the start has returned. A signal emitted during the start would
// therefore be lost, and awaitFinished would run out of time: the download has to tell even an
// immediate failure later, from the event loop.
std::unique_ptr<ReferenceDownload> startInto(Outcome& outcome, const QUrl& address,
                                             DownloadLimits limits = {},
                                             const QString& module = Module) {
    auto download = startReferenceDownload(address, limits, module);
    QObject::connect(download.get(), &ReferenceDownload::finished,
                     [&outcome](const FetchedFile& file) { outcome.finished.push_back(file); });
    QObject::connect(download.get(), &ReferenceDownload::progress,
                     [&outcome](qint64 received, qint64 total) {
                         outcome.progress.emplace_back(received, total);
                     });
    return download;
}

// Gives false when Patience runs out, so callers assert it before they read finished.front(). The
// wait processes events, without which no signal of the network would be delivered.
bool awaitFinished(const Outcome& outcome) {
    return QTest::qWaitFor([&] { return !outcome.finished.empty(); }, Patience);
}

// Lets whatever would still come (a second signal, a late reply) arrive.
void settle() { QTest::qWait(200); }

// A port of 127.0.0.1 on which nothing listens: taken, then given back.
quint16 closedPort() {
    // With no port named, the system picks a free one. It is read before the destructor of the
    // local server closes it on return.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return server.serverPort();
}

// With a body the case expects success, and refusal is null and not read. Without one, refusal
// must be set, since the test searches for it in the message.
struct DownloadCase {
    const char* what;
    LoopbackServer::Answer answer;
    DownloadLimits limits;
    std::optional<QByteArray> body;  // the file, or else
    const char* refusal;             // a piece of the refusal
};

// Milliseconds first, then bytes. Cases written with {} keep the defaults of DownloadLimits.
DownloadLimits limits(int timeoutMs, qint64 maxBytes) {
    DownloadLimits limits;
    limits.timeoutMs = timeoutMs;
    limits.maxBytes = maxBytes;
    return limits;
}

TEST(ReferenceDownload, BringsTheFileOrSaysWhyNot) {
    const QByteArray html = "<!DOCTYPE html><html><body>Vérification</body></html>";
    const QByteArray fourKiB(4096, 'x');
    // Where something other than the clock must end the download, the time limit is Patience * 3,
    // 30000 ms. If the size or the status did not end it, awaitFinished would give up after 10000
    // ms and the case would fail. The short limit of 300 ms is the "0,3 s" of its refusals, and 2
    // << 20 bytes announced against 1 << 20 allowed are the "2 Mio" and "1 Mio" of theirs.
    const std::vector<DownloadCase> cases = {
        {"the daily file", test::respond(200, DailyXml), {}, DailyXml, nullptr},
        {"the daily file without its length, to the connection's end",
         test::respond(200, DailyXml, {}, false),
         {},
         DailyXml,
         nullptr},
        {"an HTML page comes back as it is: the reader of rates refuses it",
         test::respond(200, html, {"Content-Type: text/html"}),
         {},
         html,
         nullptr},
        {"a body of the size limit exactly", test::respond(200, fourKiB), limits(Patience, 4096),
         fourKiB, nullptr},
        {"404",
         test::respond(404, "<html>Not here</html>"),
         {},
         std::nullopt,
         "Le serveur a répondu par le statut HTTP 404 (fichier introuvable) au lieu du fichier."},
        {"404 with a page that does not end",
         [](QTcpSocket& socket, const QByteArray&) {
             // Without a Content-Length the body lasts until the connection closes, and this
             // server leaves it open. The 10000 bytes also exceed the limit of 4096, so the
             // expected sentence shows that the status is what gets told, not the size.
             socket.write("HTTP/1.1 404 Not Found\r\n\r\n" + QByteArray(10000, 'x'));
             socket.flush();
         },
         limits(Patience * 3, 4096), std::nullopt, "statut HTTP 404 (fichier introuvable)"},
        {"500",
         test::respond(500, ""),
         {},
         std::nullopt,
         "statut HTTP 500 (erreur interne du serveur)"},
        {"a redirect status without an address to follow",
         test::respond(300, ""),
         {},
         std::nullopt,
         "Le serveur a répondu par le statut HTTP 300 au lieu du fichier."},
        {"a server slower than the time limit", test::silence(), limits(300, 1 << 20), std::nullopt,
         "Le téléchargement n'a pas abouti en 0,3 s : le serveur ne répond pas ou le réseau est "
         "trop lent."},
        {"the head in time, the body never", test::headOnly(200, 1000), limits(300, 1 << 20),
         std::nullopt, "n'a pas abouti en 0,3 s"},
        {"a server that closes in the middle of the body",
         [](QTcpSocket& socket, const QByteArray&) {
             // disconnectFromHost sends what is still buffered before it closes, so the 100 bytes
             // do leave. They and the announced 1000 come back in the refusal.
             socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 'x'));
             socket.disconnectFromHost();
         },
         {},
         std::nullopt,
         "La connexion a été coupée avant la fin du fichier (100 octets reçus sur 1000 octets "
         "annoncés)."},
        {"a body over the size limit, its length not announced, the connection held open",
         [](QTcpSocket& socket, const QByteArray&) {
             // With no length in the head, the excess can be noticed only by counting what
             // arrives: 10000 bytes against 4096, which the refusal writes as 4 Kio.
             socket.write("HTTP/1.1 200 OK\r\n\r\n" + QByteArray(10000, 'x'));
             socket.flush();
         },
         limits(Patience * 3, 4096), std::nullopt,
         "Le fichier téléchargé dépasse 4 Kio : ce n'est pas un fichier de cours de la BCE."},
        {"a length over the size limit, refused before any body comes",
         test::headOnly(200, 2 << 20), limits(Patience * 3, 1 << 20), std::nullopt,
         "Le serveur annonce un fichier de 2 Mio, plus que 1 Mio"},
        {"a server that closes without answering",
         [](QTcpSocket& socket, const QByteArray&) { socket.disconnectFromHost(); },
         {},
         std::nullopt,
         "a fermé la connexion sans envoyer le fichier"},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(c.answer);
        Outcome outcome;
        auto download = startInto(outcome, server.url(), c.limits);
        ASSERT_TRUE(awaitFinished(outcome));
        // The size checked next means something only after this wait: a second finished signal
        // would come after the first.
        settle();
        ASSERT_EQ(outcome.finished.size(), 1u);
        const FetchedFile& file = outcome.finished.front();
        if (c.body) {
            EXPECT_TRUE(file.ok()) << file.refusal.toStdString();
            // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole
            // body.
            EXPECT_TRUE(file.bytes == *c.body) << file.bytes.size() << " bytes";
        } else {
            EXPECT_FALSE(file.ok());
            // A refusal comes without bytes even when a part of the file had arrived, as in the
            // case of 100 bytes out of 1000.
            EXPECT_TRUE(file.bytes.isEmpty());
            EXPECT_TRUE(file.refusal.contains(QString::fromUtf8(c.refusal)))
                << file.refusal.toStdString();
        }
        // Qt asks again once when a connection closes before any answer: the same address.
        EXPECT_FALSE(server.paths().isEmpty());
        for (const QByteArray& path : server.paths()) EXPECT_EQ(path, "/eurofxref-daily.xml");
    }
}

TEST(ReferenceDownload, TellsItsProgressAgainstTheAnnouncedLength) {
    LoopbackServer server(test::respond(200, DailyXml));
    Outcome outcome;
    auto download = startInto(outcome, server.url());
    ASSERT_TRUE(awaitFinished(outcome));
    ASSERT_FALSE(outcome.progress.empty());
    // Only the last report is checked, because how the body is split into earlier ones depends on
    // the transport. At the end both numbers are the full size.
    EXPECT_EQ(outcome.progress.back(),
              std::make_pair(qint64(DailyXml.size()), qint64(DailyXml.size())));
}

// Redirects: to an http address never followed (the address not even asked for), to an https
// one followed, here to a server whose certificate nobody trusts.
TEST(ReferenceDownload, FollowsRedirectsToHttpsOnly) {
    // Shared by the three cases. The one that reaches it must stay last, since the two before it
    // expect reached() to be false.
    test::UntrustedTlsServer tls;
    // Declared ahead of the table because the first row captures it by reference; it is created
    // anew in each turn of the loop, before that row's location is called.
    std::unique_ptr<LoopbackServer> server;
    // Any path but the daily file's is answered with the file itself. A redirect to /copie.xml
    // that was followed by mistake would thus succeed, and the case would fail on both its refusal
    // and its list of paths.
    const auto redirectTo = [&](const QByteArray& location) {
        return [location](QTcpSocket& socket, const QByteArray& path) {
            if (path != "/eurofxref-daily.xml") {
                test::respond(200, DailyXml)(socket, path);
                return;
            }
            test::respond(302, "", {"Location: " + location})(socket, path);
        };
    };
    struct RedirectCase {
        const char* what;
        // A function and not a value, because the address of a server is known only once it
        // exists.
        std::function<QByteArray()> location;
        const char* refusal;
        QList<QByteArray> asked;
        bool reachesTls;
    };
    const RedirectCase cases[] = {
        {"to http on the same server",
         [&] { return server->url(QStringLiteral("/copie.xml")).toEncoded(); },
         "Le serveur renvoie vers une adresse qui n'est pas sûre (http://127.0.0.1:",
         {"/eurofxref-daily.xml"},
         false},
        {"to a relative address, which is http as its server is",
         [] { return "/copie.xml"; },
         "seules les adresses https sont suivies",
         {"/eurofxref-daily.xml"},
         false},
        {"to https",
         [&] { return tls.url().toEncoded(); },
         "La connexion sécurisée (TLS)",
         {"/eurofxref-daily.xml"},
         true},
    };
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray location;
        // The server must exist before its address can be put in location, so the handler reads
        // location by reference when a request comes. It is filled in just below, before the
        // download starts.
        server = std::make_unique<LoopbackServer>([&](QTcpSocket& socket, const QByteArray& path) {
            redirectTo(location)(socket, path);
        });
        location = c.location();
        Outcome outcome;
        auto download = startInto(outcome, server->url());
        ASSERT_TRUE(awaitFinished(outcome));
        settle();
        ASSERT_EQ(outcome.finished.size(), 1u);
        EXPECT_TRUE(outcome.finished.front().refusal.contains(QString::fromUtf8(c.refusal)))
            << outcome.finished.front().refusal.toStdString();
        // Compares the whole list: one request for the daily file and none for the target of the
        // redirect.
        EXPECT_EQ(server->paths(), c.asked);
        EXPECT_EQ(tls.reached(), c.reachesTls);
    }
}

TEST(ReferenceDownload, RefusesAServerWhoseCertificateIsNotTrusted) {
    test::UntrustedTlsServer tls;
    Outcome outcome;
    auto download = startInto(outcome, tls.url());
    ASSERT_TRUE(awaitFinished(outcome));
    // Shows that the refusal comes from a connection really tried, not from the address alone.
    EXPECT_TRUE(tls.reached());
    EXPECT_EQ(outcome.finished.front().refusal,
              QStringLiteral("La connexion sécurisée (TLS) avec « 127.0.0.1 » a échoué : le "
                             "certificat du serveur n'est pas reconnu ou la négociation a "
                             "échoué."));
}

TEST(ReferenceDownload, RefusesAddressesItCannotOrMustNotFetch) {
    struct AddressCase {
        const char* what;
        QUrl address;
        const char* refusal;
    };
    // Only the closed port needs an attempt to connect. The other addresses are refused for what
    // they are: two have a scheme that is neither http nor https, and the last has none.
    const AddressCase cases[] = {
        {"a closed port", QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort())),
         "Le serveur « 127.0.0.1 » refuse la connexion."},
        {"a local file", QUrl(QStringLiteral("file:///etc/hostname")),
         "n'est pas une adresse http ou https valable"},
        {"another protocol", QUrl(QStringLiteral("ftp://127.0.0.1/eurofxref-daily.xml")),
         "n'est pas une adresse http ou https valable"},
        {"no address at all", QUrl(QStringLiteral("pas une adresse")),
         "n'est pas une adresse http ou https valable"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        auto download = startInto(outcome, c.address);
        // Even a refusal known at once comes after the start has returned, to a connected slot.
        EXPECT_TRUE(outcome.finished.empty());
        ASSERT_TRUE(awaitFinished(outcome));
        settle();
        ASSERT_EQ(outcome.finished.size(), 1u);
        EXPECT_TRUE(outcome.finished.front().refusal.contains(QString::fromUtf8(c.refusal)))
            << outcome.finished.front().refusal.toStdString();
    }
}

TEST(ReferenceDownload, AModuleThatCannotBeLoadedIsARefusalToldLater) {
    // This server would give the file, so the empty list of paths at the end means that nothing
    // was asked, not that nothing could answer.
    LoopbackServer server(test::respond(200, DailyXml));
    Outcome outcome;
    auto download =
        startInto(outcome, server.url(), {}, QStringLiteral("/absent/quorvel-rates.so"));
    // As with a bad address, the failure must not be told before the caller has had time to
    // connect.
    EXPECT_TRUE(outcome.finished.empty());
    ASSERT_TRUE(awaitFinished(outcome));
    settle();
    ASSERT_EQ(outcome.finished.size(), 1u);
    EXPECT_TRUE(outcome.finished.front().refusal.startsWith(QStringLiteral(
        "Le module des cours de la BCE (quorvel-rates.so) ne peut pas être chargé")));
    EXPECT_TRUE(server.paths().isEmpty());
}

// The server answers at once: without the cancel the file would arrive.
TEST(ReferenceDownload, ACancelledDownloadSaysNothingMore) {
    struct CancelCase {
        const char* what;
        // Takes the pointer itself by reference, so that a row can destroy the download as well as
        // cancel it.
        std::function<void(std::unique_ptr<ReferenceDownload>&)> stop;
        std::size_t finished;
    };
    // The first row is the control: the same server and the same wait bring one finished signal,
    // which gives the zeros of the other rows their meaning.
    const CancelCase cases[] = {
        {"left alone, it finishes", [](auto&) {}, 1},
        {"cancelled", [](auto& download) { download->cancel(); }, 0},
        {"cancelled twice",
         [](auto& download) {
             download->cancel();
             download->cancel();
         },
         0},
        {"destroyed", [](auto& download) { download.reset(); }, 0},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(test::respond(200, DailyXml));
        Outcome outcome;
        auto download = startInto(outcome, server.url());
        // Waits for the request to reach the server, so that the stop falls on a download under
        // way and not on one that has yet to begin.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.paths().isEmpty(); }, Patience));
        c.stop(download);
        settle();
        EXPECT_EQ(outcome.finished.size(), c.finished);
        // The pointer is null in the row that destroyed the download. In the cancelled rows this
        // is one more cancel on top of theirs.
        if (download) download->cancel();  // once finished, harmless
    }
}

// From the download's own signals: cancelled while the body comes in, destroyed once finished.
TEST(ReferenceDownload, CanBeCancelledOrDestroyedFromItsOwnSignals) {
    // Sends 10 of the 1000 bytes announced and keeps the connection open: there is progress to
    // tell, but the file can never be complete.
    LoopbackServer slow([](QTcpSocket& socket, const QByteArray&) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(10, 'x'));
        socket.flush();
    });
    Outcome outcome;
    // The time limit of 10000 ms is far longer than settle's 200 ms, so the silence checked below
    // is the work of the cancel and the download has not merely failed to time out yet.
    auto download = startInto(outcome, slow.url(), limits(Patience, 1 << 20));
    // Qt calls handlers in the order of their connection, so startInto's has already recorded the
    // progress when this one cancels. The wait below relies on that record.
    QObject::connect(download.get(), &ReferenceDownload::progress,
                     [&](qint64, qint64) { download->cancel(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.progress.empty(); }, Patience));
    settle();
    EXPECT_TRUE(outcome.finished.empty());

    LoopbackServer quick(test::respond(200, DailyXml));
    // Started without startInto, since its own handler has to destroy the download; told takes the
    // place of the Outcome.
    auto other = startReferenceDownload(quick.url(), {}, Module);
    int told = 0;
    QObject::connect(other.get(), &ReferenceDownload::finished, [&](const FetchedFile& file) {
        ++told;
        EXPECT_TRUE(file.bytes == DailyXml);
        // Comes last in the handler, after the bytes have been compared: the object that is
        // emitting the signal is gone from here on.
        other.reset();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, Patience));
    // Runs the event loop after the destruction, so that a late event or a second signal would
    // still show.
    settle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(other, nullptr);
}

// The daily file's address as the manual page writes it: ".IR <address> :".
QUrl manualPagesBankAddress() {
    // A page that cannot be opened, or that has no matching line, gives an empty QUrl. That is not
    // valid, and the test stops on its first assertion.
    QFile page(QStringLiteral(QUORVEL_TEST_MANUAL_PAGE));
    if (!page.open(QIODevice::ReadOnly)) return {};
    while (!page.atEnd()) {
        const QString line = QString::fromUtf8(page.readLine()).trimmed();
        // From ".IR <address> :", mid(4) drops the four characters of ".IR " and chopped(2) the
        // final " :", which leaves the address alone.
        if (line.startsWith(QStringLiteral(".IR https://")) &&
            line.endsWith(QStringLiteral("eurofxref-daily.xml :")))
            return QUrl(line.mid(4).chopped(2));
    }
    return {};
}

TEST(ReferenceDownload, TheAddressIsTheVariablesWhenSetElseTheBanks) {
    // qgetenv gives an empty array both for an unset variable and for an empty one, so wasSet is
    // kept as well to restore the right state.
    const QByteArray saved = qgetenv("QUORVEL_ECB_URL");
    const bool wasSet = qEnvironmentVariableIsSet("QUORVEL_ECB_URL");
    // The default is the address the manual page gives the user, read from it here; it is only
    // compared: every download of the suite goes to a server on 127.0.0.1.
    const QUrl bank = manualPagesBankAddress();
    // These assertions leave the test at once when they fail. They stand before the first change
    // of the variable, so the restoring at the end is not skipped after a change.
    ASSERT_TRUE(bank.isValid());
    ASSERT_EQ(bank.scheme(), QStringLiteral("https"));
    struct AddressCase {
        const char* what;
        std::optional<QByteArray> variable;
        QUrl address;
    };
    // An empty variable counts as unset and gives the bank's address too.
    const AddressCase cases[] = {
        {"unset", std::nullopt, bank},
        {"empty", QByteArray(""), bank},
        {"a mirror", QByteArray("http://127.0.0.1:8080/cours.xml"),
         QUrl(QStringLiteral("http://127.0.0.1:8080/cours.xml"))},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional keeps apart a variable that is removed and one that is set to nothing.
        if (c.variable)
            qputenv("QUORVEL_ECB_URL", *c.variable);
        else
            qunsetenv("QUORVEL_ECB_URL");
        // The address must be read from the environment at each call: one remembered from the
        // first row would fail the mirror's.
        EXPECT_EQ(referenceRatesAddress(), c.address);
    }
    // Puts the process back as it was, for whatever runs after this test. The loop uses EXPECT, so
    // a failed row still gets here.
    if (wasSet)
        qputenv("QUORVEL_ECB_URL", saved);
    else
        qunsetenv("QUORVEL_ECB_URL");
}

}  // namespace
}  // namespace quorvel
