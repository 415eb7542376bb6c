// Controls placed in twips.
#include "ui/Controls.h"

#include "ui/Twips.h"

namespace quorvel {

// Builds labels, buttons and pictures at positions given in twips, and recolours labels later.
// Each maker creates the control as a child of `parent`, which then owns it, and returns a plain
// pointer the caller must not delete while the parent lives. twipsRect() turns the position and
// size into the rectangle Qt wants, relative to the parent. No state is kept between calls.
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                  int top, int width, int height, const LabelStyle& style) {
    auto* label = new QLabel(parent);
    // The format first: set after the text, it would have the label take its text anew.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(objectName);
    label->setGeometry(twipsRect(left, top, width, height));
    label->setAlignment(style.alignment);
    label->setFont(style.font);
    label->setWordWrap(style.wrap);
    if (style.border == Border::Single) {
        // A plain line, so the box shows on white sheets as on grey windows.
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    }
    // With neither colour given no palette is set, so the label goes on following its parent's.
    if (style.text || style.background) {
        QPalette palette = label->palette();
        if (style.text) palette.setColor(QPalette::WindowText, *style.text);
        if (style.background) {
            palette.setColor(QPalette::Window, *style.background);
            // A child label does not paint its Window colour by itself; without this the
            // background would stay unseen.
            label->setAutoFillBackground(true);
        }
        label->setPalette(palette);
    }
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        int left, int top, int width, int height, const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(twipsRect(left, top, width, height));
    button->setFont(font);
    // Qt makes buttons in a dialog auto-default, and Enter could then click one that lacks the
    // focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* makePicture(QWidget* parent, const QString& objectName, const QPixmap& pixmap, int left,
                    int top, int width, int height, const QString& accessibleName) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    picture->setGeometry(twipsRect(left, top, width, height));
    picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(accessibleName);
    return picture;
}

QString arrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

void setTextColour(QLabel& label, const QColor& colour) {
    // Starting from the label's present palette keeps a background set by makeLabel().
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

}  // namespace quorvel
