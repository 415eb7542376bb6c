// Drawing of the flags, the emblem, the window icon and the package's icon from SVG files.
#include "ui/FlagDrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quorvel {
namespace {

// The flags are drawn a little smaller than their square, so that pictures standing in rows
// closer than their height (the panels' and the editor's rows) keep a gap between them.
constexpr qreal FlagScale = 0.875;

QImage render(const QByteArray& svg, int ratio, int side, bool fillSquare, qreal scale) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = side * scale;
    const qreal height = fillSquare ? width : width * 3 / 4;
    const QRectF page((side - width) / 2, (side - height) / 2, width, height);
    // An SVG's page clips what is drawn on it, but Qt's renderer clips neither to the page nor
    // to the drawings' clip paths, so half the flags (the Norwegian one across the whole square)
    // would spill into the gap around them. The clip covers every pixel the page touches, so the
    // antialiased edges of the page stay as drawn.
    const QRect pixels = QRectF(page.topLeft() * ratio, page.size() * ratio).toAlignedRect();
    painter.setClipRect(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio));
    renderer.render(&painter, page);
    return image;
}

}  // namespace

QImage drawFlag(const QByteArray& svg, int ratio) {
    return render(svg, ratio, FlagPictureSide, false, FlagScale);
}

QImage drawEmblem(const QByteArray& euFlagSvg, int ratio) {
    // The emblem is the flag's ring of stars on white: the same drawing with a white field.
    QByteArray svg = euFlagSvg;
    svg.replace("fill:#003399", "fill:#ffffff");
    return render(svg, ratio, FlagPictureSide, true, 1.0);
}

QImage drawIcon(const QByteArray& euFlagSvg, int side) {
    return render(euFlagSvg, 1, side, false, 1.0);
}

QImage drawSquare(const QByteArray& squareSvg, int side) {
    return render(squareSvg, 1, side, true, 1.0);
}

}  // namespace quorvel
