// Build-time tool: draws the flags, the emblem and the window icon into pixel files to embed.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <cstdio>

#include "ui/FlagDrawing.h"

namespace {

bool readSvg(const QDir& folder, const QString& code, QByteArray& svg) {
    QFile file(folder.filePath(code + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quorvel_flag_renderer: cannot read %s\n",
                     qPrintable(file.fileName()));
        return false;
    }
    svg = file.readAll();
    return true;
}

// The pixels as the program shows them: the 8-bit straight-alpha colours of a PNG file, made
// premultiplied as a pixmap makes them. Written raw (32-bit pixels in the machine's order, row
// after row, no header: the side follows from the size), so the program only copies them.
QByteArray shownPixels(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        return {};
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage shown = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shown.isNull() || shown.width() != shown.height()) return {};
    QByteArray pixels;
    for (int y = 0; y < shown.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(shown.constScanLine(y)), shown.width() * 4);
    return pixels;
}

// NAME.argb as shownPixels() gives them, NAME.png as a PNG file.
bool write(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    bool written = false;
    if (name.endsWith(QLatin1String(".png"))) {
        written = !image.isNull() && image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    } else {
        const QByteArray pixels = shownPixels(image);
        QFile file(path);
        written = !pixels.isEmpty() && file.open(QIODevice::WriteOnly) &&
                  file.write(pixels) == pixels.size() && file.flush();
    }
    if (!written) std::fprintf(stderr, "quorvel_flag_renderer: cannot draw %s\n", qPrintable(path));
    return written;
}

// The 1x and 2x pictures of one drawing: NAME.argb, which every window at 1x shows from the
// start and which stays resident, NAME.png, the same picture decoded when the raw pixels are
// turned off (QUORVEL_WITHOUT=flags), and NAME@2x.png, a twentieth of its raw size, for the
// screens that need it.
template <typename Draw>
bool writeRatios(Draw draw, const QDir& folder, const QString& name) {
    const QImage once = draw(1);
    return write(once, folder, name + QStringLiteral(".argb")) &&
           write(once, folder, name + QStringLiteral(".png")) &&
           write(draw(2), folder, name + QStringLiteral("@2x.png"));
}

}  // namespace

// Usage: quorvel_flag_renderer SVG_FOLDER OUT_FOLDER --icons SIDE... --flags CODE...
// Writes CODE.argb, CODE.png and CODE@2x.png for each flag, emblem.argb, emblem.png and
// emblem@2x.png, and icon-SIDE.argb and icon-SIDE.png for each icon side, the emblem and the icon
// from eu.svg. Exits non-zero on any failure, so the build never embeds a missing or empty picture.
int main(int argc, char* argv[]) {
    QStringList sides;
    QStringList codes;
    QStringList* list = nullptr;
    bool usable = argc >= 3;
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--icons"))
            list = &sides;
        else if (arg == QLatin1String("--flags"))
            list = &codes;
        else if (list)
            list->append(arg);
        else
            usable = false;
    }
    if (!usable || codes.isEmpty()) {
        std::fprintf(stderr,
                     "usage: quorvel_flag_renderer SVG_FOLDER OUT_FOLDER --icons SIDE... "
                     "--flags CODE...\n");
        return 2;
    }
    const QDir svgFolder(QString::fromLocal8Bit(argv[1]));
    const QDir outFolder(QString::fromLocal8Bit(argv[2]));
    if (!outFolder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quorvel_flag_renderer: cannot make %s\n", argv[2]);
        return 1;
    }

    for (const QString& code : codes) {
        QByteArray svg;
        if (!readSvg(svgFolder, code, svg) ||
            !writeRatios([&](int ratio) { return quorvel::drawFlag(svg, ratio); }, outFolder, code))
            return 1;
    }

    QByteArray eu;
    if (!readSvg(svgFolder, QStringLiteral("eu"), eu) ||
        !writeRatios([&](int ratio) { return quorvel::drawEmblem(eu, ratio); }, outFolder,
                     QStringLiteral("emblem")))
        return 1;
    for (const QString& text : sides) {
        bool number = false;
        const int side = text.toInt(&number);
        if (!number || side < 1 || side > 1024) {
            std::fprintf(stderr, "quorvel_flag_renderer: bad icon side %s\n", qPrintable(text));
            return 2;
        }
        const QImage icon = quorvel::drawIcon(eu, side);
        if (!write(icon, outFolder, QStringLiteral("icon-%1.argb").arg(side)) ||
            !write(icon, outFolder, QStringLiteral("icon-%1.png").arg(side)))
            return 1;
    }
    return 0;
}
