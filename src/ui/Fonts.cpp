// Font requests by family with a fallback.
#include "ui/Fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "ui/SpeedUps.h"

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

namespace {

// Text positions carry a fraction of a pixel, and the toolkit rasterises a glyph anew for each
// quarter of a pixel it starts at. Done at a panel's first tick, it takes 0.64 million
// instructions of FreeType's rasterising off the first key's paint (3.35 million instead of 3.98);
// QUORVEL_WITHOUT=glyphs leaves it to that paint. A widget, not an image: the glyphs a widget's
// paint asks for are those of the desktop's antialiasing (subpixel on some desktops), an image's
// are grey.
class GlyphSheet final : public QWidget {
public:
    GlyphSheet(const QFont& font, const QString& characters) : m_characters(characters) {
        setFont(font);
        const QFontMetrics metrics(font);
        resize(metrics.horizontalAdvance(characters) + 4, metrics.height() + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int Phases = 4;
        QPainter painter(this);
        const qreal baseline = fontMetrics().ascent() + 1;
        for (int phase = 0; phase < Phases; ++phase)
            painter.drawText(QPointF(1.0 + (phase + 0.5) / Phases, baseline), m_characters);
    }

private:
    QString m_characters;
};

}  // namespace

void warmGlyphs(const QFont& font, const QString& characters, qreal devicePixelRatio) {
    if (!speedUpOn(SpeedUp::Glyphs)) return;
    GlyphSheet sheet(font, characters);
    QImage scratch(sheet.size() * devicePixelRatio, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(devicePixelRatio);
    sheet.render(&scratch);
}

}  // namespace quorvel
