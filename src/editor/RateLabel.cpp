// The rate label of an editor row.
#include "editor/RateLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// The gap kept between the text and the box on the side the text is aligned to.
constexpr int Indent = 1;

// Unrounded, as the eliding measures: a text that rounds down to the width is still cut.
bool fitsWidth(const QFont& font, const QString& text, int width) {
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

// The font condensedToFit() gives, and whether the text fits in it: each measure shapes the text
// anew, so the search's own answer is kept rather than measured again.
struct Fit {
    QFont font;
    bool fits;
};

Fit fitTo(const QFont& font, const QString& text, int width, int minStretch) {
    const qreal full = QFontMetricsF(font).horizontalAdvance(text);
    if (full <= width) return {font, true};
    // The widest stretch from 99 down that fits. Each stretch tried loads a font of its own, as
    // dear as a fifth of the editor's opening, so the search starts beside the stretch that the
    // full width points to: hinting keeps advances from scaling exactly with the stretch, but a
    // wider stretch never draws narrower.
    const auto narrowed = [&](int stretch) {
        QFont narrower = font;
        narrower.setStretch(stretch);
        return narrower;
    };
    const int pointed = static_cast<int>(std::floor(100.0 * width / full));
    int stretch = std::clamp(pointed + 1, minStretch, 99);
    if (fitsWidth(narrowed(stretch), text, width)) {
        while (stretch < 99 && fitsWidth(narrowed(stretch + 1), text, width)) ++stretch;
        return {narrowed(stretch), true};
    }
    for (--stretch; stretch >= minStretch; --stretch)
        if (fitsWidth(narrowed(stretch), text, width)) return {narrowed(stretch), true};
    return {font, false};
}

}  // namespace

QFont condensedToFit(const QFont& font, const QString& text, int width, int minStretch) {
    return fitTo(font, text, width, minStretch).font;
}

RateLabel::RateLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void RateLabel::setRateText(const QString& text) {
    setText(text);
    updateToolTip();
}

int RateLabel::textWidth() const { return contentsRect().width() - Indent; }

const RateLabel::Shown& RateLabel::shown() const {
    // Measured once for each text, font and width: the tooltip, the painting and the tests all
    // ask, and each narrower stretch tried loads a font of its own.
    const int width = textWidth();
    if (m_shown && m_shown->text == text() && m_shown->width == width && m_shown->font == font())
        return *m_shown;
    const Fit fit = fitTo(font(), text(), width, MinStretch);
    if (fit.fits) {
        m_shown = Shown{text(), width, font(), fit.font, text()};
        return *m_shown;
    }
    // A text too wide even at the narrowest keeps the narrowest, so the most of it shows.
    QFont narrowest = font();
    narrowest.setStretch(MinStretch);
    m_shown = Shown{text(), width, font(), narrowest,
                    QFontMetricsF(narrowest).elidedText(text(), Qt::ElideLeft, width)};
    return *m_shown;
}

QFont RateLabel::shownFont() const { return shown().drawnFont; }

QString RateLabel::shownText() const { return shown().drawnText; }

QRect RateLabel::textArea() const { return contentsRect().adjusted(0, 0, -Indent, 0); }

bool RateLabel::fits() const { return shownText() == text(); }

void RateLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(shownFont());
    style()->drawItemText(&painter, textArea(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void RateLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateToolTip();
}

void RateLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void RateLabel::updateToolTip() { setToolTip(fits() ? QString() : text()); }

}  // namespace quorvel
