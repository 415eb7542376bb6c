// Flag pictures rendered from the embedded SVG files, once per process.
#include "ui/Flags.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

static void initFlagResources() { Q_INIT_RESOURCE(flags); }

namespace quorvel {
namespace {

constexpr int FlagSide = 32;

QByteArray flagSvg(const QString& iso) {
    static const bool loaded = (initFlagResources(), true);
    (void)loaded;
    QFile file(QStringLiteral(":/flags/%1.svg").arg(iso));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QPixmap render(QSvgRenderer& renderer, qreal ratio, int side, bool fillSquare, qreal scale = 1.0) {
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    if (!renderer.isValid()) return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = side * scale;
    const qreal height = fillSquare ? width : width * 3 / 4;
    renderer.render(&painter, QRectF((side - width) / 2, (side - height) / 2, width, height));
    return pixmap;
}

QPixmap render(const QByteArray& svg, qreal ratio, int side, bool fillSquare, qreal scale = 1.0) {
    QSvgRenderer renderer(svg);
    return render(renderer, ratio, side, fillSquare, scale);
}

qreal currentRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

// The flags are drawn a little smaller than their square, so that pictures standing in rows
// closer than their height (the panels' and the editor's rows) keep a gap between them.
constexpr qreal FlagScale = 0.875;

const QPixmap& cached(const QString& key, const QByteArray& svg, bool fillSquare) {
    static QHash<QString, QPixmap> cache;
    const qreal ratio = currentRatio();
    const QString fullKey = key + QLatin1Char('@') + QString::number(ratio);
    auto it = cache.find(fullKey);
    if (it == cache.end())
        it = cache.insert(fullKey,
                          render(svg, ratio, FlagSide, fillSquare, fillSquare ? 1.0 : FlagScale));
    return *it;
}

}  // namespace

const QPixmap& flagPixmap(std::string_view iso) {
    const QString code = QString::fromUtf8(iso.data(), static_cast<qsizetype>(iso.size()));
    static QHash<QString, QByteArray> sources;
    if (!sources.contains(code)) sources.insert(code, flagSvg(code));
    return cached(code, sources.value(code), false);
}

const QPixmap& emblemPixmap() {
    // The emblem is the flag's ring of stars on white: the same drawing with a white field.
    static const QByteArray svg =
        flagSvg(QStringLiteral("eu")).replace("fill:#003399", "fill:#ffffff");
    return cached(QStringLiteral("emblem"), svg, true);
}

QIcon appIcon() {
    // Every window hands every size of its icon to the window system when it is created (twice
    // on X11), so the icon holds the sizes of title bars and task bars only: with 128 and 256 as
    // well, that copy took close to half of the work of opening a panel. Launchers show the
    // installed icon instead. One parse of the drawing serves all the sizes.
    static QIcon icon = [] {
        QIcon result;
        QSvgRenderer renderer(flagSvg(QStringLiteral("eu")));
        for (int side : {16, 24, 32, 48, 64}) result.addPixmap(render(renderer, 1.0, side, false));
        return result;
    }();
    return icon;
}

}  // namespace quorvel
