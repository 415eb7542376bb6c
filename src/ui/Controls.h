// Controls placed in twips, as every window lays them out.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <optional>

namespace quorvel {

enum class Border { None, Single };

struct LabelStyle {
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    Border border = Border::None;
    QFont font;
    std::optional<QColor> text;        // unset: the palette's window text
    std::optional<QColor> background;  // unset: the parent's background
    bool wrap = false;
};

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                  int top, int width, int height, const LabelStyle& style);

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        int left, int top, int width, int height, const QFont& font);

// A picture with an accessible name saying what it shows.
QLabel* makePicture(QWidget* parent, const QString& objectName, const QPixmap& pixmap, int left,
                    int top, int width, int height, const QString& accessibleName);

// Name of an element of a control array: "Number(7)".
QString arrayName(const char* name, int index);

// Sets a label's text colour (the value labels of the editor turn red).
void setTextColour(QLabel& label, const QColor& colour);

}  // namespace quorvel
