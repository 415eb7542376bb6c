// The rate label of an editor row: a boxed, right-aligned figure whose right end stays in view.
#pragma once

#include <QFont>
#include <QLabel>
#include <optional>

namespace quorvel {

// The font narrowed just enough (down to `minStretch` percent of its width) for `text` to fit
// `width` pixels; the font itself when the text fits already or cannot fit at all.
QFont condensedToFit(const QFont& font, const QString& text, int width, int minStretch);

// A rate can be wider than its box: the shipped rates have up to nine characters, and a rate
// being keyed grows without bound. A text that does not fit is drawn slightly narrower; one that
// still does not fit shows its right end (the digits being keyed) behind an ellipsis. text(), the
// accessible name and, when the text is cut, the tooltip keep the whole text.
class RateLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RateLabel(QWidget* parent);

    // The narrowest the figures are drawn before the text is cut, in percent of the font's width.
    static constexpr int MinStretch = 85;

    // Sets the text and, when it has to be cut, a tooltip with the whole text.
    void setRateText(const QString& text);

    // True when the whole text is drawn.
    bool fits() const;

    // The font and the text as drawn, and the rectangle the text is aligned in.
    QFont shownFont() const;
    QString shownText() const;
    QRect textArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What is drawn, and the text, width and font it was measured for.
    struct Shown {
        QString text;
        int width;
        QFont font;
        QFont drawnFont;
        QString drawnText;
    };

    int textWidth() const;
    const Shown& shown() const;
    void updateToolTip();

    mutable std::optional<Shown> m_shown;
};

}  // namespace quorvel
