// Figures selected with the mouse, drawn over their labels, and copied.
#include "ui/Figures.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "ui/Clipboard.h"

namespace quorvel {

// Lets the mouse select characters in registered labels, paints the selection over them and copies
// it. Events of the window and its figures come through eventFilter(), which turns the pointer's x
// into a character boundary and hands it to select(); that records the label, its text and both
// ends, and asks for a repaint. Painting, copying and the primary selection all go through
// selection(), which compares the recorded text with the present one, so a stale selection counts
// as none.
Figures::Figures(QWidget& window, Commands& commands)
    : QObject(&window), m_window(window), m_commands(commands) {
    // A press anywhere else in the window ends the selection.
    m_window.installEventFilter(this);
}

// figure() hands out pointers into m_figures, which growing the vector may move: add no figure
// while one is in use, as during an open context menu.
void Figures::add(QLabel* label, Place place) {
    m_figures.push_back({label, label, std::move(place)});
    label->setCursor(Qt::IBeamCursor);
    label->installEventFilter(this);
}

FigurePlace Figures::labelPlace(const QLabel& label) {
    // QLabel's own layout of a plain text: inside the margin, and a framed label with no indent
    // set keeps half an "x" from the side it aligns its text to.
    QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                               -label.margin());
    // Resolves leading and trailing alignment to real left and right, so a right-to-left label is
    // indented on the proper side.
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    int indent = label.indent();
    // A negative indent means automatic. With a frame, no margin and an "x" 7 pixels wide it
    // becomes 7 / 2 = 3, which moves the left edge of left-aligned text by 3.
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    if (indent > 0) {
        if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight) area.setRight(area.right() - indent);
        if (align & Qt::AlignTop) area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent);
    }
    return {area, label.font(), label.text()};
}

const Figures::Figure* Figures::figure(QObject* object) const {
    for (const Figure& f : m_figures)
        if (f.object == object) return &f;
    return nullptr;
}

// Asked anew at each use, so a label resized or given another text is measured as it now stands.
// The label must still exist.
FigurePlace Figures::placeOf(const Figure& f) const {
    return f.place ? f.place(*f.label) : labelPlace(*f.label);
}

// Returns 0 to the text's length, also for a pointer outside the text. With digits 8 pixels wide,
// x = 5 from the start is 5 from boundary 0 and 3 from boundary 1, giving 1; at x = 4 the tie
// keeps 0. Whole prefixes are measured, as kerning can make them differ from the sum of their
// characters.
int Figures::characterAt(const Figure& f, int x) const {
    const FigurePlace place = placeOf(f);
    const QFontMetrics metrics(place.font);
    const QRect drawn = QStyle::alignedRect(
        f.label->layoutDirection(), f.label->alignment(),
        QSize(metrics.horizontalAdvance(place.text), metrics.height()), place.area);
    // The boundary nearest to the pointer.
    int best = 0;
    int distance = std::abs(x - drawn.left());
    for (int i = 1; i <= place.text.size(); ++i) {
        const int at = drawn.left() + metrics.horizontalAdvance(place.text.left(i));
        if (std::abs(x - at) < distance) {
            distance = std::abs(x - at);
            best = i;
        }
    }
    return best;
}

// `end` may lie before `anchor`, after a drag to the left; readers of the two sort them first.
void Figures::select(const Figure& f, int anchor, int end) {
    // The figure selected before must repaint, or its highlight would stay on screen.
    if (m_selected && m_selected != f.label) m_selected->update();
    m_selected = f.label;
    m_selectedText = placeOf(f).text;
    m_anchor = anchor;
    m_end = end;
    f.label->update();
}

void Figures::clear() {
    if (m_selected) m_selected->update();
    m_selected = nullptr;
    m_anchor = m_end = 0;
    m_dragging = false;
}

QString Figures::selection() const {
    if (!m_selected || m_anchor == m_end) return {};
    const Figure* f = figure(m_selected);
    // A figure whose text changed since has no selection left.
    if (!f || placeOf(*f).text != m_selectedText) return {};
    // All of a figure drawn cut is its whole text.
    if (std::abs(m_end - m_anchor) == m_selectedText.size()) return m_selected->text();
    // Ends 5 and 2 in "1234,56" give three characters from position 2: "34,".
    return m_selectedText.mid(std::min(m_anchor, m_end), std::abs(m_end - m_anchor));
}

bool Figures::copySelection() const {
    const QString text = selection();
    if (text.isEmpty()) return false;
    copyToClipboard(text);
    return true;
}

void Figures::offerPrimary() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = selection();
    // An empty selection, as after a simple click, leaves whatever the primary selection held.
    if (!text.isEmpty() && clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

// Draws the whole text again in the highlight's colours, clipped to the selected band, so the
// characters fall where the full text puts them. With digits 8 pixels wide, ends 1 and 3 give a
// band from 8 to 24. The clip also keeps the band off the label's frame.
void Figures::paintSelection(const Figure& f) {
    const FigurePlace place = placeOf(f);
    const int from = std::min(m_anchor, m_end);
    const int to = std::max(m_anchor, m_end);
    const QFontMetrics metrics(place.font);
    const QRect drawn = QStyle::alignedRect(
        f.label->layoutDirection(), f.label->alignment(),
        QSize(metrics.horizontalAdvance(place.text), metrics.height()), place.area);
    const int left = drawn.left() + metrics.horizontalAdvance(place.text.left(from));
    const int right = drawn.left() + metrics.horizontalAdvance(place.text.left(to));
    QPainter painter(f.label);
    const QRect band(left, drawn.top(), right - left, drawn.height());
    painter.setClipRect(band.intersected(f.label->contentsRect()));
    painter.fillRect(band, f.label->palette().brush(QPalette::Highlight));
    painter.setFont(place.font);
    painter.setPen(f.label->palette().color(QPalette::HighlightedText));
    painter.drawText(drawn, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, place.text);
}

void Figures::showMenu(const Figure& f) {
    QMenu menu(&m_window);
    QAction* copy = menu.addAction(QStringLiteral("Copier"));
    QAction* table = m_table ? menu.addAction(QStringLiteral("Copier le tableau")) : nullptr;
    QAction* chosen = m_commands.choose(menu);
    // Must come before the comparisons: with no table offered `table` is null too, and a dismissed
    // menu would match it and call an empty m_table.
    if (!chosen) return;
    if (chosen == copy) {
        // The selection, or the whole figure pointed at when it has none.
        if (!copySelection()) copyToClipboard(placeOf(f).text);
    } else if (chosen == table) {
        copyToClipboard(m_table());
    }
}

bool Figures::eventFilter(QObject* watched, QEvent* event) {
    const Figure* f = figure(watched);
    if (!f) {
        // A left press on a figure is consumed below and does not travel up to the window, where
        // it would clear the selection just begun.
        if (watched == &m_window && event->type() == QEvent::MouseButtonPress) clear();
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            const int at = characterAt(*f, mouse->position().toPoint().x());
            // Both ends start at the same character, which counts as no selection until the
            // pointer moves.
            select(*f, at, at);
            m_dragging = true;
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!m_dragging || m_selected != f->label) return false;
            // The anchor stays and the other end follows. Qt keeps sending moves to the label
            // pressed, even from outside it, and characterAt() then stops at the text's ends.
            select(*f, m_anchor, characterAt(*f, mouse->position().toPoint().x()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_dragging) return false;
            m_dragging = false;
            offerPrimary();
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            select(*f, 0, static_cast<int>(placeOf(*f).text.size()));
            // A second release follows the double click; with no drag under way it passes through
            // and leaves the whole figure selected.
            m_dragging = false;
            offerPrimary();
            return true;
        case QEvent::ContextMenu:
            // guarded() returns a callable, run here at once. If the rule drops it no menu opens,
            // yet the event is still consumed and does not go on to the parent.
            m_commands.guarded([this, f] { showMenu(*f); })();
            return true;
        case QEvent::Paint: {
            if (m_painting || m_selected != f->label || selection().isEmpty()) return false;
            // The label draws itself as always, then the selection goes over it.
            m_painting = true;
            // event() is protected in QLabel but public in QObject, hence the cast; being virtual,
            // it still runs the label's own. Sending the event through the application would bring
            // it back to this filter.
            static_cast<QObject*>(f->label.data())->event(event);
            m_painting = false;
            // Comes after the label has finished, since a widget takes one active painter at a
            // time and the highlight must lie on top.
            paintSelection(*f);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace quorvel
