// Twips (1/1440 inch) to device-independent pixels: 15 twips a pixel at 96 dpi.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quorvel {

inline constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero), negative positions included.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

inline QSize twipsSize(int width, int height) { return QSize(px(width), px(height)); }

}  // namespace quorvel
