// Drawing of the flags, the emblem, the window icon and the package's icon from SVG files.
#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvel {

// Side of a flag's square and of the emblem's, in device-independent pixels.
inline constexpr int FlagPictureSide = 32;

// A flag (4:3) drawn at seven eighths of the square's width, centred on a transparent square of
// FlagPictureSide x ratio pixels. A null image when the SVG cannot be read.
QImage drawFlag(const QByteArray& svg, int ratio);

// The European emblem from the European flag's SVG: the ring of yellow stars on white, drawn to
// fill the square of FlagPictureSide x ratio pixels. A null image when the SVG cannot be read.
QImage drawEmblem(const QByteArray& euFlagSvg, int ratio);

// The window icon from the European flag's SVG: the whole flag (4:3) centred on a transparent
// square of side pixels. A null image when the SVG cannot be read.
QImage drawIcon(const QByteArray& euFlagSvg, int side);

// A square drawing (the package's icon, the flag already centred on its square page) filling a
// transparent square of side pixels. A null image when the SVG cannot be read.
QImage drawSquare(const QByteArray& squareSvg, int side);

}  // namespace quorvel
