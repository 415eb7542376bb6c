// The rate label of an editor row.
#include "editor/RateLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace quorvel {

namespace {

// The gap kept between the text and the box, on the side the text is aligned to.
constexpr int Indent = 2;

}  // namespace

RateLabel::RateLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void RateLabel::setRateText(const QString& text) {
    setText(text);
    updateToolTip();
}

int RateLabel::textWidth() const { return contentsRect().width() - Indent; }

bool RateLabel::fits() const { return fontMetrics().horizontalAdvance(text()) <= textWidth(); }

QString RateLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideLeft, textWidth());
}

void RateLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(0, 0, -Indent, 0);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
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
