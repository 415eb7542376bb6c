// The amount keys of a window: Number(0) to Number(9), Decimal and Cancel, placed from one grid
// and wired through one button group to an amount keypad.
#pragma once

#include <QButtonGroup>
#include <QFont>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <array>

#include "app/ClipboardReader.h"
#include "conversion/KeypadEntry.h"
#include "ui/Commands.h"

namespace quorvel {

class Figures;

// One key's place in the grid: its column and row counted from the top-left key, and how many
// columns it spans (the calculator's 0 key is two wide).
struct KeyCell {
    enum Key { Number, Decimal, Cancel };
    Key key;
    int digit;  // Number's digit; 0 for the other two
    int column;
    int row;
    int columns = 1;
};

constexpr KeyCell numberKey(int digit, int column, int row, int columns = 1) {
    return {KeyCell::Number, digit, column, row, columns};
}
constexpr KeyCell decimalKey(int column, int row) { return {KeyCell::Decimal, 0, column, row}; }
constexpr KeyCell cancelKey(int column, int row) { return {KeyCell::Cancel, 0, column, row}; }

// A keypad's grid in twips, as a layout gives it: the top-left key's corner, the pitch from one
// column or row to the next, the side of a key, and the twelve keys in the order they are made,
// which is their order among the window's controls.
struct KeypadGrid {
    int left;
    int top;
    int pitch;
    int keySide;
    std::array<KeyCell, 12> cells;
};

// The keys of a grid on `parent`, a view of `entry`: a key applies itself to the entry, the
// decimal key shows the entry's caption, and readoutChanged() tells the window the readout's new
// text whenever the entry changed it, whoever changed it (a key, an operator, an opening, an
// import). A change made by a handler of the window is announced once that handler has returned,
// so the window's other steps come first. Clicks run under the rule of the window's commands: a
// click that reaches a window closed or hidden announces nothing and leaves the amount as it is.
// Typed keys click the keys too: 0 to 9 the digits, "," and "." the decimal key, Escape "C", on
// the main row and on the numeric keypad alike.
class Keypad final : public QObject {
    Q_OBJECT
public:
    // `entry` and `commands` are kept by reference and must outlive the keys. Until the entry
    // first changes, the decimal key shows `designCaption`.
    Keypad(QWidget* parent, const KeypadGrid& grid, const QFont& font, KeypadEntry& entry,
           Commands& commands, const QString& designCaption);

    // Number(0) to Number(9), by digit; Decimal; Cancel ("C").
    const std::array<QPushButton*, 10>& digitButtons() const { return m_number; }
    QPushButton* decimalButton() const { return m_decimal; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The clipboard's keys and Backspace on the entry: Ctrl+C copies the figure selected among
    // `figures`, or else the entry's copied() text (the beep when it has none); Ctrl+V types a
    // number pasted from `clipboard` (the desktop's when null) in place of the amount
    // (ui/Paste.h: it may come later); Backspace erases its last character.
    void takeEntryKeys(const Figures& figures, ClipboardReader* clipboard);

signals:
    // A key, Backspace or a paste has been applied to the entry (before its readout is
    // announced); cancelPressed() follows the C key's.
    void keyed();
    void cancelPressed();
    void readoutChanged(const QString& text);

private:
    void onKeyClicked(int id);
    void typeKeys();
    void entryChanged();
    void refresh();

    KeypadEntry& m_entry;
    Commands& m_commands;
    QButtonGroup* m_keys;
    std::array<QPushButton*, 10> m_number{};
    QPushButton* m_decimal = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_shown;
    bool m_announced = false;
    // The entry changed under a handler of the window that has not returned yet.
    bool m_changedMeanwhile = false;
};

}  // namespace quorvel
