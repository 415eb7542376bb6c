// The amount keys placed from a grid and wired through one button group.
#include "ui/Keypad.h"

#include <QApplication>
#include <QKeySequence>
#include <optional>
#include <string>

#include "ui/Clipboard.h"
#include "ui/Controls.h"
#include "ui/Figures.h"
#include "ui/Paste.h"
#include "ui/Text.h"

namespace quorvel {
namespace {

// Button ids in the group: the digits are their own ids.
constexpr int DecimalId = 10;
// Digits take ids 0 to 9, so these two start at 10 and an id alone tells onKeyClicked() which key
// was clicked.
constexpr int CancelId = 11;

}  // namespace

Keypad::Keypad(QWidget* parent, const KeypadGrid& grid, const QFont& font, KeypadEntry& entry,
               Commands& commands, const QString& designCaption)
    : QObject(parent), m_entry(entry), m_commands(commands), m_keys(new QButtonGroup(this)) {
    // Plain push buttons: the group only numbers them, it checks none.
    m_keys->setExclusive(false);
    for (const KeyCell& cell : grid.cells) {
        const int left = grid.left + cell.column * grid.pitch;
        const int top = grid.top + cell.row * grid.pitch;
        // A key spanning several columns also covers the gaps between them: with a side of 400 and
        // a pitch of 450, two columns give 400 + 450 = 850. One column gives the bare side.
        const int width = grid.keySide + (cell.columns - 1) * grid.pitch;
        switch (cell.key) {
            case KeyCell::Number: {
                QPushButton* key =
                    makeButton(parent, arrayName("Number", cell.digit), QString::number(cell.digit),
                               left, top, width, grid.keySide, font);
                m_number[static_cast<std::size_t>(cell.digit)] = key;
                m_keys->addButton(key, cell.digit);
                break;
            }
            case KeyCell::Decimal:
                m_decimal = makeButton(parent, QStringLiteral("Decimal"), designCaption, left, top,
                                       width, grid.keySide, font);
                m_keys->addButton(m_decimal, DecimalId);
                break;
            case KeyCell::Cancel:
                m_cancel = makeButton(parent, QStringLiteral("Cancel"), QStringLiteral("C"), left,
                                      top, width, grid.keySide, font);
                m_keys->addButton(m_cancel, CancelId);
                break;
        }
    }
    connect(m_keys, &QButtonGroup::idClicked, this,
            commands.guarded([this](int id) { onKeyClicked(id); }));
    // Must follow the loop: it hands over the button pointers the loop fills in, which are null
    // until then.
    typeKeys();
    m_entry.onChange([this] { entryChanged(); });
    m_commands.afterHandlers([this] {
        if (!m_changedMeanwhile) return;
        // Cleared before the refresh, so that a change made by a listener of readoutChanged() can
        // set it again without being wiped here.
        m_changedMeanwhile = false;
        refresh();
    });
}

void Keypad::typeKeys() {
    for (int digit = 0; digit <= 9; ++digit)
        m_commands.typeKey(static_cast<Qt::Key>(Qt::Key_0 + digit),
                           m_number[static_cast<std::size_t>(digit)]);
    // Both marks, whatever the locale: the key writes the locale's separator.
    m_commands.typeKey(Qt::Key_Comma, m_decimal);
    m_commands.typeKey(Qt::Key_Period, m_decimal);
    m_commands.typeKey(Qt::Key_Escape, m_cancel);
}

// The entry changes first, then the signals go out, so a listener of keyed() or cancelPressed()
// already finds the new amount in the entry.
void Keypad::onKeyClicked(int id) {
    if (id == CancelId)
        m_entry.cancel();
    else if (id == DecimalId)
        m_entry.decimal();
    else
        m_entry.digit(id);
    emit keyed();
    if (id == CancelId) emit cancelPressed();
}

// Several changes within one handler leave a single mark, so they end in one refresh that shows
// the last state.
void Keypad::entryChanged() {
    if (m_commands.handling())
        m_changedMeanwhile = true;
    else
        refresh();
}

void Keypad::refresh() {
    m_decimal->setText(qs(m_entry.decimalCaption()));
    const QString text = qs(m_entry.readout());
    // m_shown starts empty, so without m_announced a first readout that is empty would pass for
    // one already shown. The decimal caption is set above in either case.
    if (m_announced && text == m_shown) return;
    // Stored before the signal, so a refresh set off by a listener compares with the text being
    // announced.
    m_shown = text;
    m_announced = true;
    emit readoutChanged(text);
}

// `figures` is captured by reference and must live as long as the copy key can be used. Each call
// makes another Paste, so call it once per keypad.
void Keypad::takeEntryKeys(const Figures& figures, ClipboardReader* clipboard) {
    m_commands.standardKey(
        QKeySequence::Copy,
        [this, &figures] {
            if (figures.copySelection()) return;
            if (const std::optional<std::string> text = m_entry.copied())
                copyToClipboard(qs(*text));
            else
                QApplication::beep();
        },
        Commands::Keying::Nothing);
    // Owned by the window, which keeps the bare pointer in pasteKey valid. The callback may run
    // long after start() has returned.
    auto* paste = new Paste(*static_cast<QWidget*>(parent()), m_commands, clipboard,
                            [this](const std::string& keys) {
                                m_entry.paste(keys);
                                emit keyed();
                            });
    const auto pasteKey = [paste] { paste->start(); };
    m_commands.standardKey(QKeySequence::Paste, pasteKey, Commands::Keying::Entry);
    m_commands.typeKey(Qt::Key_Backspace, [this] {
        m_entry.backspace();
        emit keyed();
    });
}

}  // namespace quorvel
