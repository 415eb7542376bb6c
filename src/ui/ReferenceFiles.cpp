// The program's side of the rates module: loading it on first use and wrapping its downloads.
#include "ui/ReferenceFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <utility>

#include "ui/RatesModule.h"

namespace quorvel {

namespace {

QString modulePath(const QString& module) {
    if (!module.isEmpty()) return module;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVEL_RATES_MODULE);
}

QString moduleMissing(const QString& path) {
    return QStringLiteral(
               "Le module des cours de la BCE (%1) ne peut pas être chargé : l'importation et le "
               "téléchargement des cours sont impossibles. Réinstallez Quorvel.")
        .arg(QFileInfo(path).fileName());
}

// The entry point of that name in the module, which stays loaded once loaded (the network's and
// the zip library's state with it); null when the module or the name is missing.
template <typename Function>
Function entryPoint(const QString& path, const char* name) {
    QLibrary library(path);
    return reinterpret_cast<Function>(library.resolve(name));
}

class ModuleDownload final : public ReferenceDownload {
public:
    ~ModuleDownload() override { cancel(); }

    void start(const QString& module, const QUrl& address, const DownloadLimits& limits) {
        const QString path = modulePath(module);
        using Start = void* (*)(const QUrl&, const DownloadLimits&, const DownloadCallbacks&);
        using Cancel = void (*)(void*);
        const auto startDownload = entryPoint<Start>(path, QuorvelRatesStartDownloadSymbol);
        m_cancel = entryPoint<Cancel>(path, QuorvelRatesCancelDownloadSymbol);
        if (!startDownload || !m_cancel) {
            // Told once the caller holds the download and has connected to it.
            QTimer::singleShot(0, this, [this, why = moduleMissing(path)] {
                if (!m_cancelled) emit finished(FetchedFile{{}, why});
            });
            return;
        }
        DownloadCallbacks callbacks;
        callbacks.context = this;
        callbacks.progress = [](void* context, qint64 received, qint64 total) {
            emit static_cast<ModuleDownload*>(context)->progress(received, total);
        };
        callbacks.finished = [](void* context, const FetchedFile& file) {
            auto* self = static_cast<ModuleDownload*>(context);
            // The module frees its side after this call; the receiver may delete this one.
            self->m_transfer = nullptr;
            emit self->finished(file);
        };
        m_transfer = startDownload(address, limits, callbacks);
    }

    void cancel() override {
        m_cancelled = true;
        if (m_transfer) m_cancel(std::exchange(m_transfer, nullptr));
    }

private:
    void (*m_cancel)(void*) = nullptr;
    void* m_transfer = nullptr;
    bool m_cancelled = false;
};

}  // namespace

ReferenceDownload::~ReferenceDownload() = default;

FetchedFile readReferenceFile(const QString& path, const QString& module) {
    const QString where = modulePath(module);
    using Read = void (*)(const QString&, FetchedFile&);
    const auto read = entryPoint<Read>(where, QuorvelRatesReadFileSymbol);
    if (!read) return {{}, moduleMissing(where)};
    FetchedFile file;
    read(path, file);
    return file;
}

QUrl referenceRatesAddress() {
    const QString mirror = qEnvironmentVariable("QUORVEL_ECB_URL");
    if (!mirror.isEmpty()) return QUrl(mirror, QUrl::StrictMode);
    return QUrl(QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml"));
}

std::unique_ptr<ReferenceDownload> startReferenceDownload(const QUrl& address,
                                                          DownloadLimits limits,
                                                          const QString& module) {
    auto download = std::make_unique<ModuleDownload>();
    download->start(module, address, limits);
    return download;
}

}  // namespace quorvel
