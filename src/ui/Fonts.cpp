// Font requests by family with a fallback.
#include "ui/Fonts.h"

#include <QStringList>

namespace quorvel {

int pixelSize(double pointSize) {
    // Sizes in pixels, so the captions keep their size against the twips layout whatever dpi the
    // screen reports. Liberation Sans is wider than the faces the layouts were drawn with, so it
    // is drawn a tenth smaller: 8.25 pt gives 10 pixels, 9.75 pt 12, 12 pt 15.
    constexpr double PixelsPerPoint = 96.0 / 72.0;
    constexpr double FaceWidthRatio = 0.91;
    return static_cast<int>(pointSize * PixelsPerPoint * FaceWidthRatio + 0.5);
}

QFont uiFont(double pointSize, bool bold, bool underline) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize(pointSize));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont defaultFont() { return uiFont(8.25); }

}  // namespace quorvel
