// The rate label of an editor row: a boxed, right-aligned figure whose right end stays in view.
#pragma once

#include <QLabel>

namespace quorvel {

// A rate being keyed can grow wider than its box. The label then shows the right end of the
// text (the digits being keyed) behind an ellipsis, while text(), its accessible name and its
// tooltip keep the whole text.
class RateLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RateLabel(QWidget* parent);

    // Sets the text and, when it does not fit the box, a tooltip with the whole text.
    void setRateText(const QString& text);

    // True when the whole text fits inside the box.
    bool fits() const;

    // The text as drawn: the whole text, or its right end behind an ellipsis.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth() const;
    void updateToolTip();
};

}  // namespace quorvel
