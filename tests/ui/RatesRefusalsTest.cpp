// What a failed download says, for the failures that a server on 127.0.0.1 cannot bring about (a
// name that does not resolve, no network, a proxy, too many redirects), and the sizes in words.
#include <gtest/gtest.h>

#include "support/WindowTesting.h"
#include "ui/RatesRefusals.h"

namespace quorvel {
namespace {

// Checks, with no server running, the French sentence that transferRefusal gives for a network
// error and the text that sizeText gives for a number of bytes. The first test pairs Qt error
// codes with hand-made facts about a transfer and compares whole sentences, so the slightest
// change of wording fails here. The second does the same for sizes, which also appear inside some
// refusals. The tests share no state and can run in any order.
TEST(RatesRefusals, EachNetworkErrorSaysWhatWentWrong) {
    struct ErrorCase {
        QNetworkReply::NetworkError error;
        TransferFacts facts;
        const char* refusal;
    };
    using E = QNetworkReply;
    // The host name and the 5 come back in the sentences: the name between « », the 5 in "plus de
    // 5 fois". A case that needs other facts copies this one and changes only the fields it is
    // about.
    const TransferFacts plain{QStringLiteral("cours.example"), 0, 0, -1, 5};
    // RemoteHostClosedError has two sentences, and the facts choose between them: nothing received
    // gives "sans envoyer le fichier", 300 bytes of 1500 gives a connection cut before the end.
    TransferFacts partial = plain;
    partial.received = 300;
    partial.announced = 1500;
    TransferFacts notFound = plain;
    notFound.status = 404;
    // Unlike 404, this status is expected without any words in brackets after its number.
    TransferFacts teapot = plain;
    teapot.status = 418;
    // Errors of one kind share a sentence, as the three for an unreachable network do. The last
    // row is an error without a sentence of its own: it is told by its number in Qt's enumeration,
    // 402.
    const ErrorCase cases[] = {
        {E::HostNotFoundError, plain,
         "Le nom « cours.example » est introuvable : l'ordinateur n'est peut-être pas relié "
         "au réseau."},
        {E::UnknownNetworkError, plain,
         "Le réseau est inaccessible : vérifiez que l'ordinateur est relié à Internet."},
        {E::TemporaryNetworkFailureError, plain,
         "Le réseau est inaccessible : vérifiez que l'ordinateur est relié à Internet."},
        {E::NetworkSessionFailedError, plain,
         "Le réseau est inaccessible : vérifiez que l'ordinateur est relié à Internet."},
        {E::TimeoutError, plain, "Le serveur « cours.example » ne répond pas."},
        {E::ConnectionRefusedError, plain, "Le serveur « cours.example » refuse la connexion."},
        {E::SslHandshakeFailedError, plain,
         "La connexion sécurisée (TLS) avec « cours.example » a échoué : le certificat du "
         "serveur n'est pas reconnu ou la négociation a échoué."},
        {E::RemoteHostClosedError, plain,
         "Le serveur « cours.example » a fermé la connexion sans envoyer le fichier."},
        {E::RemoteHostClosedError, partial,
         "La connexion a été coupée avant la fin du fichier (300 octets reçus sur 1500 octets "
         "annoncés)."},
        {E::ProxyNotFoundError, plain,
         "Le serveur mandataire (proxy) a empêché le téléchargement."},
        {E::ProxyAuthenticationRequiredError, plain,
         "Le serveur mandataire (proxy) a empêché le téléchargement."},
        {E::TooManyRedirectsError, plain,
         "Le serveur renvoie vers d'autres adresses plus de 5 fois."},
        {E::InsecureRedirectError, plain,
         "Le serveur renvoie vers une adresse qui n'est pas sûre : seules les adresses https "
         "sont suivies."},
        {E::ProtocolFailure, plain,
         "La réponse du serveur « cours.example » n'est pas une réponse HTTP valable."},
        {E::ContentNotFoundError, notFound,
         "Le serveur a répondu par le statut HTTP 404 (fichier introuvable) au lieu du fichier."},
        {E::UnknownContentError, teapot,
         "Le serveur a répondu par le statut HTTP 418 au lieu du fichier."},
        {E::OperationNotImplementedError, plain,
         "Le téléchargement depuis « cours.example » a échoué (erreur réseau 402)."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(int(c.error));
        EXPECT_EQ(transferRefusal(c.error, c.facts), QString::fromUtf8(c.refusal));
    }
}

TEST(RatesRefusals, SizesAreWrittenInTheLargestWholeUnit) {
    // A larger unit is used only when it divides the count exactly: 1536 is one and a half times
    // 1024 and stays in octets, and one byte more than 64 Mio goes back to 67108865 octets.
    const std::pair<qint64, const char*> cases[] = {
        {1, "1 octet"},
        {1000, "1000 octets"},
        {1024, "1 Kio"},
        {1536, "1536 octets"},
        {4096, "4 Kio"},
        {qint64(1) << 20, "1 Mio"},
        {qint64(64) << 20, "64 Mio"},
        {(qint64(64) << 20) + 1, "67108865 octets"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(sizeText(bytes), QString::fromUtf8(text));
}

}  // namespace
}  // namespace quorvel
