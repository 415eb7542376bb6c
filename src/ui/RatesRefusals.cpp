// The French sentences of the rates module.
#include "ui/RatesRefusals.h"

#include <QLocale>
#include <QUrl>

namespace quorvel {

namespace {

// Builds the finished French sentences shown when a rates file cannot be read or downloaded. The
// functions keep no state: callers pass the names, sizes and statuses, which quoted(), sizeText()
// and statusWords() put into words. Failures the module finds itself have their own functions,
// while transferRefusal() chooses a sentence for an error reported by Qt Network, handing some
// cases on to downloadCutShort() and httpStatusRefused().
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

// A host or file name inside a sentence, between French quotes.
QString quoted(const QString& name) { return QStringLiteral("« %1 »").arg(name); }

// The statuses a user may meet, in words; others are given by their number alone.
QString statusWords(int status) {
    switch (status) {
        case 400:
            return QStringLiteral("requête refusée");
        case 401:
            return QStringLiteral("authentification demandée");
        case 403:
            return QStringLiteral("accès interdit");
        case 404:
            return QStringLiteral("fichier introuvable");
        case 407:
            return QStringLiteral("authentification demandée par le serveur mandataire");
        case 410:
            return QStringLiteral("fichier retiré");
        case 429:
            return QStringLiteral("trop de demandes");
        case 500:
            return QStringLiteral("erreur interne du serveur");
        case 502:
            return QStringLiteral("passerelle en erreur");
        case 503:
            return QStringLiteral("service indisponible");
        case 504:
            return QStringLiteral("passerelle sans réponse");
        default:
            // An empty result tells httpStatusRefused() to give the number alone.
            return {};
    }
}

}  // namespace

// Uses the largest unit that divides the size exactly and never rounds: 2097152 gives "2 Mio",
// 1049600 gives "1025 Kio" and 1536 gives "1536 octets". The lower bounds keep 0 out of the first
// two lines, since 0 is a multiple of both units, and it comes out as "0 octets".
QString sizeText(qint64 bytes) {
    if (bytes >= MiB && bytes % MiB == 0) return QStringLiteral("%1 Mio").arg(bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0) return QStringLiteral("%1 Kio").arg(bytes / KiB);
    return bytes == 1 ? QStringLiteral("1 octet") : QStringLiteral("%1 octets").arg(bytes);
}

QString fileMissing(const QString& name) {
    return QStringLiteral("Le fichier %1 est introuvable.").arg(quoted(name));
}

// The sentence opens with the bare name rather than "Le fichier", because readRatesFile() also
// gives it for a folder, a pipe or a device.
QString fileNotRegular(const QString& name) {
    return QStringLiteral("%1 n'est pas un fichier ordinaire : il ne peut pas être importé.")
        .arg(quoted(name));
}

QString fileUnreadable(const QString& name) {
    return QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(quoted(name));
}

// Both values go into one arg() call, which fills the places in a single pass. With chained calls,
// a file name holding "%2" would have that part replaced by the size.
QString fileTooLarge(const QString& name, qint64 limit) {
    return QStringLiteral("Le fichier %1 dépasse %2 : ce n'est pas un fichier de cours de la BCE.")
        .arg(quoted(name), sizeText(limit));
}

// The archive sentences name no archive, since csvEntryOf() receives only its bytes. The entry
// sentences further down can name the CSV entry, which has been found by then.
QString zipDamaged() {
    return QStringLiteral(
        "L'archive zip est endommagée ou incomplète : elle ne peut pas être lue.");
}

QString zipWithoutCsv() {
    return QStringLiteral(
        "L'archive zip ne contient aucun fichier CSV : ce n'est pas une archive de cours de la "
        "BCE.");
}

QString zipWithSeveralCsv() {
    return QStringLiteral(
        "L'archive zip contient plusieurs fichiers CSV : ce n'est pas une archive de cours de la "
        "BCE.");
}

// Reached in two ways: from the encryption method the archive records, or from the error libzip
// gives when the entry is opened.
QString zipEntryEncrypted(const QString& entry) {
    return QStringLiteral("Le fichier %1 de l'archive zip est chiffré : il ne peut pas être lu.")
        .arg(quoted(entry));
}

QString zipEntryUnsupported(const QString& entry) {
    return QStringLiteral(
               "Le fichier %1 de l'archive zip est compressé d'une façon qui ne peut pas être "
               "lue.")
        .arg(quoted(entry));
}

QString zipEntryTooLarge(const QString& entry, qint64 limit) {
    return QStringLiteral(
               "Le fichier %1 de l'archive zip dépasserait %2 une fois décompressé : ce n'est "
               "pas un fichier de cours de la BCE.")
        .arg(quoted(entry), sizeText(limit));
}

// Kept for libzip's CRC error, which comes with the read that finds the end of the entry. Other
// read errors give zipEntryDamaged().
QString zipEntryBadChecksum(const QString& entry) {
    return QStringLiteral(
               "Le fichier %1 de l'archive zip est endommagé : sa somme de contrôle (CRC) est "
               "fausse.")
        .arg(quoted(entry));
}

// Also covers an entry whose inflated length differs from the size it declares, whether longer or
// shorter.
QString zipEntryDamaged(const QString& entry) {
    return QStringLiteral(
               "Le fichier %1 de l'archive zip est endommagé : il ne peut pas être "
               "décompressé.")
        .arg(quoted(entry));
}

// toDisplayString() leaves out a password held in the address, so none reaches the screen.
QString addressNotWeb(const QUrl& address) {
    return QStringLiteral(
               "L'adresse de téléchargement %1 n'est pas une adresse http ou https valable.")
        .arg(quoted(address.toDisplayString()));
}

QString redirectNotHttps(const QUrl& target) {
    return QStringLiteral(
               "Le serveur renvoie vers une adresse qui n'est pas sûre (%1) : seules les "
               "adresses https sont suivies.")
        .arg(target.toDisplayString());
}

// Whole seconds are written as an integer, so 30000 gives "30". Others go through the French
// locale whatever the system's is, so 2500 gives "2,5"; the 'g' format drops trailing zeros.
QString downloadTimedOut(int timeoutMs) {
    const QString seconds = timeoutMs % 1000 == 0
                                ? QString::number(timeoutMs / 1000)
                                : QLocale(QLocale::French).toString(timeoutMs / 1000.0, 'g', 6);
    return QStringLiteral(
               "Le téléchargement n'a pas abouti en %1 s : le serveur ne répond pas ou le réseau "
               "est trop lent.")
        .arg(seconds);
}

QString downloadTooLarge(qint64 limit) {
    return QStringLiteral(
               "Le fichier téléchargé dépasse %1 : ce n'est pas un fichier de cours de la BCE.")
        .arg(sizeText(limit));
}

// As sizeText() does not round, the two sizes always read differently when they differ: with a
// limit of 8 MiB, one byte more reads "8388609 octets, plus que 8 Mio".
QString announcedTooLarge(qint64 announced, qint64 limit) {
    return QStringLiteral(
               "Le serveur annonce un fichier de %1, plus que %2 : ce n'est pas un fichier de "
               "cours de la BCE.")
        .arg(sizeText(announced), sizeText(limit));
}

QString downloadCutShort(qint64 received, qint64 announced) {
    // The sizes are given only when the announced one exceeds what came. An announced size of 0 or
    // less, or one already reached, would make the comparison meaningless, so the plain sentence
    // is used.
    if (announced > received)
        return QStringLiteral(
                   "La connexion a été coupée avant la fin du fichier (%1 reçus sur %2 "
                   "annoncés).")
            .arg(sizeText(received), sizeText(announced));
    return QStringLiteral("La connexion a été coupée avant la fin du fichier.");
}

QString httpStatusRefused(int status) {
    const QString words = statusWords(status);
    if (words.isEmpty())
        return QStringLiteral("Le serveur a répondu par le statut HTTP %1 au lieu du fichier.")
            .arg(status);
    // The arg() overload that fills several places takes strings only, hence the number() call.
    // 404 gives "404 (fichier introuvable)".
    return QStringLiteral("Le serveur a répondu par le statut HTTP %1 (%2) au lieu du fichier.")
        .arg(QString::number(status), words);
}

// The error code is looked at first, and the HTTP status counts only for codes the switch does not
// handle. A new case added here therefore takes precedence over the status sentence for that code.
QString transferRefusal(QNetworkReply::NetworkError error, const TransferFacts& facts) {
    using E = QNetworkReply;
    const QString host = quoted(facts.host);
    switch (error) {
        case E::HostNotFoundError:
            return QStringLiteral(
                       "Le nom %1 est introuvable : l'ordinateur n'est peut-être pas relié au "
                       "réseau.")
                .arg(host);
        case E::ConnectionRefusedError:
            return QStringLiteral("Le serveur %1 refuse la connexion.").arg(host);
        case E::TimeoutError:
            return QStringLiteral("Le serveur %1 ne répond pas.").arg(host);
        case E::RemoteHostClosedError:
            // Either fact shows that a file was on its way, even an announced size with no byte
            // received. With neither, the server closed the connection before sending anything of
            // it.
            if (facts.received > 0 || facts.announced > 0)
                return downloadCutShort(facts.received, facts.announced);
            return QStringLiteral("Le serveur %1 a fermé la connexion sans envoyer le fichier.")
                .arg(host);
        case E::SslHandshakeFailedError:
            return QStringLiteral(
                       "La connexion sécurisée (TLS) avec %1 a échoué : le certificat du "
                       "serveur n'est pas reconnu ou la négociation a échoué.")
                .arg(host);
        // The host is left out of this sentence because the fault lies with the computer's own
        // network access, not with one server.
        case E::TemporaryNetworkFailureError:
        case E::NetworkSessionFailedError:
        case E::BackgroundRequestNotAllowedError:
        case E::UnknownNetworkError:
            return QStringLiteral(
                "Le réseau est inaccessible : vérifiez que l'ordinateur est relié à Internet.");
        // The proxy errors share one sentence without the host, as the obstacle stands between the
        // computer and that server.
        case E::ProxyConnectionRefusedError:
        case E::ProxyConnectionClosedError:
        case E::ProxyNotFoundError:
        case E::ProxyTimeoutError:
        case E::ProxyAuthenticationRequiredError:
        case E::UnknownProxyError:
            return QStringLiteral("Le serveur mandataire (proxy) a empêché le téléchargement.");
        case E::TooManyRedirectsError:
            return QStringLiteral("Le serveur renvoie vers d'autres adresses plus de %1 fois.")
                .arg(facts.maxRedirects);
        // The same refusal as redirectNotHttps(), without the target, because only the error code
        // and the transfer's facts are at hand here.
        case E::InsecureRedirectError:
            return QStringLiteral(
                "Le serveur renvoie vers une adresse qui n'est pas sûre : seules les adresses "
                "https sont suivies.");
        case E::ProtocolUnknownError:
        case E::ProtocolInvalidOperationError:
        case E::ProtocolFailure:
            return QStringLiteral("La réponse du serveur %1 n'est pas une réponse HTTP valable.")
                .arg(host);
        default:
            break;
    }
    // The errors of an HTTP status (ContentNotFoundError for 404, InternalServerError for 500...).
    if (facts.status >= 400) return httpStatusRefused(facts.status);
    // Last resort, with Qt's own error number so that the cause can still be looked up:
    // OperationCanceledError, for example, gives "erreur réseau 5".
    return QStringLiteral("Le téléchargement depuis %1 a échoué (erreur réseau %2).")
        .arg(host, QString::number(int(error)));
}

}  // namespace quorvel
