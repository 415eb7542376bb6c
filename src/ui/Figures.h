// The figures of a window selected with the mouse and copied, as text anywhere on the desktop.
#pragma once

#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "ui/Commands.h"

namespace quorvel {

// Where a label draws its text: the rectangle it aligns the text in, the font and the text as
// drawn (a label that draws itself narrower or cut gives its own).
struct FigurePlace {
    QRect area;
    QFont font;
    QString text;
};

// The figures of a window: labels whose text the mouse selects (press, drag, release; a double
// click takes the whole figure), which the context menu's "Copier" and Ctrl+C (through the
// window, which asks copySelection() first) put on the clipboard, and which is offered as the
// primary selection where the desktop has one. One figure at a time holds a selection; a press
// on another figure or beside the controls (a caption, the window's ground), or a new text in the
// figure, ends it.
//
// A figure with no selection is drawn by its label alone, exactly as before; the selection is
// drawn over it. Selecting takes no focus and changes neither the window's entry nor its tab
// order. The context menu runs under the window's command rule.
class Figures final : public QObject {
public:
    using Place = std::function<FigurePlace(const QLabel&)>;

    Figures(QWidget& window, Commands& commands);

    // Makes `label` a figure; `place` tells where it draws its text, when it draws it itself.
    void add(QLabel* label, Place place = {});

    // An entry "Copier le tableau" after "Copier" in every figure's context menu, which puts
    // `table()` on the clipboard.
    void offerTable(std::function<QString()> table) { m_table = std::move(table); }

    // The selected text, empty when none.
    QString selection() const;
    // Puts the selection on the clipboard; false, copying nothing, when there is none.
    bool copySelection() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Where a plain label draws its text, as QLabel lays it out.
    static FigurePlace labelPlace(const QLabel& label);

private:
    struct Figure {
        // Known by its address too: a label being destroyed still has events filtered, when it
        // is no QLabel any more.
        const QObject* object;
        QPointer<QLabel> label;
        Place place;
    };
    const Figure* figure(QObject* object) const;
    FigurePlace placeOf(const Figure& figure) const;
    int characterAt(const Figure& figure, int x) const;
    void select(const Figure& figure, int anchor, int end);
    void clear();
    void paintSelection(const Figure& figure);
    void showMenu(const Figure& figure);
    void offerPrimary() const;

    QWidget& m_window;
    Commands& m_commands;
    std::vector<Figure> m_figures;
    std::function<QString()> m_table;
    // The figure selected, its text then, and the selection's ends (character positions in it).
    QPointer<QLabel> m_selected;
    QString m_selectedText;
    int m_anchor = 0;
    int m_end = 0;
    bool m_dragging = false;
    bool m_painting = false;
};

}  // namespace quorvel
