// Build-time tool: renders the program's SVG icon into a square PNG of a given size.
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ui/FlagDrawing.h"

// Usage: quorvel_icon_renderer <icon.svg> <size> <icon.png>. Exits non-zero on any failure, so
// the build never installs a missing or empty icon.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <size> <icon.png>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[2]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    const QImage image =
        source.open(QIODevice::ReadOnly) ? quorvel::drawSquare(source.readAll(), size) : QImage();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(target, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
