// Flag pictures drawn at build time and embedded, at 1x as the pixels a pixmap holds (and as PNG
// files, for QUORVEL_WITHOUT=flags) and at 2x as PNG files, loaded once per process.
#include "ui/Flags.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <cmath>

#include "ui/FlagDrawing.h"
#include "ui/SpeedUps.h"

static void initFlagResources() { Q_INIT_RESOURCE(flags); }

namespace quorvel {
namespace {

// The sizes that src/ui/CMakeLists.txt draws the window icon at.
constexpr int IconSides[] = {16, 24, 32, 48, 64};

// A square picture of the resources. NAME.argb: premultiplied 32-bit pixels, row after row,
// stored uncompressed, so it is read in place and copied once into its pixmap (decoding the
// twenty PNG pictures of the main window would be most of its own work before its first paint).
// NAME.png: a PNG file.
QPixmap embedded(const QString& file) {
    static const bool loaded = (initFlagResources(), true);
    (void)loaded;
    const QString path = QStringLiteral(":/flags/") + file;
    if (file.endsWith(QLatin1String(".png"))) {
        // Read as an image, not through QPixmap's loader, which would also keep a copy in the
        // small application-wide pixmap cache. The files are known to be PNG: without detection
        // Qt reads them with its own reader instead of first loading every image plugin to ask
        // whether it can read them.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const auto side = static_cast<int>(std::lround(std::sqrt(resource.size() / 4.0)));
    if (side <= 0 || qint64{side} * side * 4 != resource.size()) return {};
    const uchar* pixels = resource.data();
    QImage image(pixels, side, side, side * 4, QImage::Format_ARGB32_Premultiplied);
    // An image's rows must start on a pixel's boundary; the resource compiler promises none.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0) image = image.copy();
    return QPixmap::fromImage(image);
}

// The 1x pictures as raw pixels (NAME.argb), or decoded from the same pixels in PNG (NAME.png)
// with QUORVEL_WITHOUT=flags: the raw pixels spare the main window 4.5 million instructions of
// PNG decoding before its map (29.2 million instead of 33.8).
QString onceSuffix() {
    static const QString suffix =
        speedUpOn(SpeedUp::Flags) ? QStringLiteral(".argb") : QStringLiteral(".png");
    return suffix;
}

// Each picture is embedded at 1x and 2x: a screen above 1x gets the 2x one, which Qt scales for
// ratios other than 2.
int pictureRatio() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return ratio <= 1.0 ? 1 : 2;
}

const QPixmap& cached(const QString& name) {
    static QHash<QString, QPixmap> cache;
    const int ratio = pictureRatio();
    const QString key = name + QLatin1Char('@') + QString::number(ratio);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QPixmap pixmap =
            embedded(ratio == 1 ? name + onceSuffix() : name + QStringLiteral("@2x.png"));
        // A code without a flag gets an empty square, so the layout stays as it is.
        if (pixmap.isNull()) {
            pixmap = QPixmap(QSize(FlagPictureSide, FlagPictureSide) * ratio);
            pixmap.fill(Qt::transparent);
        }
        pixmap.setDevicePixelRatio(ratio);
        it = cache.insert(key, pixmap);
    }
    return *it;
}

}  // namespace

const QPixmap& flagPixmap(std::string_view iso) {
    return cached(QString::fromUtf8(iso.data(), static_cast<qsizetype>(iso.size())));
}

const QPixmap& emblemPixmap() { return cached(QStringLiteral("emblem")); }

QIcon appIcon() {
    // Every window hands every size of its icon to the window system when it is created (twice
    // on X11), so the icon holds the sizes of title bars and task bars only: with 128 and 256 as
    // well, that copy took close to half of the work of opening a panel. Launchers show the
    // installed icon instead.
    static QIcon icon = [] {
        QIcon result;
        for (int side : IconSides)
            result.addPixmap(embedded(QStringLiteral("icon-%1").arg(side) + onceSuffix()));
        return result;
    }();
    return icon;
}

}  // namespace quorvel
