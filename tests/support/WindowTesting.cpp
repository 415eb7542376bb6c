// The toolkit of the window tests.
#include "support/WindowTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <string>

#include "support/Keys.h"

namespace quorvel::test {
namespace {

// Parks each "&&" as \x01 first, so that removing the single marks cannot take the literal
// ampersands along: "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then "Save &
// Quit".
QString withoutAccessMarks(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A control that is neither a label nor a button gives an empty caption, which captionProblem()
// counts as fitting.
QString captionOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

}  // namespace

bool click(QWidget& window, std::string_view name) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    auto* control = window.findChild<QAbstractButton*>(objectName);
    if (!control) {
        ADD_FAILURE() << "no control " << name << " in " << window.objectName().toStdString();
        return false;
    }
    // isVisible() is also false when a parent is hidden, so a control of a window not yet shown is
    // refused here.
    if (!control->isVisible() || !control->isEnabled()) {
        ADD_FAILURE() << name << " cannot be clicked: "
                      << (control->isVisible() ? "disabled" : "not visible");
        return false;
    }
    QTest::mouseClick(control, Qt::LeftButton);
    return true;
}

bool click(QWidget* window, std::string_view name) {
    if (!window) {
        ADD_FAILURE() << "no window to click " << name << " in";
        return false;
    }
    return click(*window, name);
}

bool keys(QWidget& window, std::string_view sequence) {
    // Keys clicked before a failing one stay clicked: when the third key of a sequence fails, the
    // window has already taken the first two.
    for (const std::string& key : keySequence(sequence)) {
        const std::string name = keyName(key);
        if (name.empty()) {
            ADD_FAILURE() << "'" << key << "' is no key, in \"" << sequence << "\"";
            return false;
        }
        if (!click(window, name)) return false;
    }
    return true;
}

void type(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The handle is null until the native window exists, and for a child widget that has no native
    // window of its own, so `window` should be a top-level window.
    QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible()) {
        ADD_FAILURE() << "no shown window to type into: " << window.objectName().toStdString();
        return;
    }
    QTest::keyClick(handle, key, modifiers);
}

std::vector<TypedKey> keypadKeys() {
    std::vector<TypedKey> keys;
    // Qt numbers Key_0 to Key_9 in a row, so digit 7 gives Qt::Key_7 and the name "Number(7)",
    // entered three times: plain, keypad and Shift.
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        const std::string name = "Number(" + std::to_string(digit) + ")";
        keys.push_back({key, Qt::NoModifier, name});
        keys.push_back({key, Qt::KeypadModifier, name});
        // The main row of a French keyboard gives its digits with Shift.
        keys.push_back({key, Qt::ShiftModifier, name});
    }
    for (const Qt::Key mark : {Qt::Key_Comma, Qt::Key_Period}) {
        keys.push_back({mark, Qt::NoModifier, "Decimal"});
        keys.push_back({mark, Qt::KeypadModifier, "Decimal"});
    }
    // Only the point is also listed with Shift, as a French keyboard types it; the comma needs no
    // Shift there.
    keys.push_back({Qt::Key_Period, Qt::ShiftModifier, "Decimal"});
    keys.push_back({Qt::Key_Escape, Qt::NoModifier, "Cancel"});
    // With Ctrl or Alt a key is no typing.
    keys.push_back({Qt::Key_5, Qt::ControlModifier, ""});
    keys.push_back({Qt::Key_5, Qt::AltModifier, ""});
    keys.push_back({Qt::Key_Escape, Qt::ControlModifier, ""});
    return keys;
}

std::string keyText(const TypedKey& key) {
    return QKeySequence(QKeyCombination(key.modifiers, key.key)).toString().toStdString() +
           (key.modifiers & Qt::KeypadModifier ? " (numeric keypad)" : "");
}

// Listens to the buttons that exist before the key is typed and returns their clicks in order. A
// button clicked twice is listed twice, and a click that comes after type() has returned is not
// listed.
std::vector<std::string> buttonsClickedBy(QWidget& window, const TypedKey& key) {
    std::vector<std::string> clicked;
    // The context object of the connections: its end cuts them, so no later click can reach the
    // lambdas, which hold a reference to the local `clicked`.
    QObject watching;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::clicked, &watching, [&clicked, button] {
            clicked.push_back(button->objectName().toStdString());
        });
    type(window, key.key, key.modifiers);
    return clicked;
}

std::vector<TypedKey> keysOfNoKeypad() {
    std::vector<TypedKey> keys;
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Slash,
                              Qt::Key_Equal, Qt::Key_X, Qt::Key_Delete, Qt::Key_C})
        keys.push_back({key, Qt::NoModifier, ""});
    return keys;
}

void expectTypedKeysClick(QWidget& window, const std::vector<TypedKey>& table,
                          const std::vector<std::string>& focuses) {
    for (const std::string& focus : focuses) {
        QWidget* focused = child(window, focus);
        if (!focused) continue;
        // The focus is set once for the whole table, so if a key moves it, the keys after that
        // start from the new place.
        focused->setFocus();
        for (const TypedKey& key : table) {
            SCOPED_TRACE("focus on " + focus + ": " + keyText(key));
            // No click must be an empty list, not a list holding an empty name: Ctrl+5 expects {},
            // while 7 expects {"Number(7)"}. Comparing whole lists also catches a second button or
            // a double click.
            const std::vector<std::string> expected = key.clicks.empty()
                                                          ? std::vector<std::string>{}
                                                          : std::vector<std::string>{key.clicks};
            EXPECT_EQ(buttonsClickedBy(window, key), expected);
        }
    }
}

void activate(QWidget& window) {
    // Qt 6.5 deprecates QApplication::setActiveWindow, whose work the window system's activation
    // of a QWindow does there; the offscreen platform of the tests has no window system to ask, so
    // the window is still activated here directly, on every Qt.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&window);
    QT_WARNING_POP
}

void processDeferredDeletes() {
    // The event type has to be named, because processEvents() leaves deferred deletes alone. The
    // null receiver means every object, so plain pointers to windows deleted here dangle
    // afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TimerEvents::TimerEvents(QObject& watched) : m_watched(watched) {
    QCoreApplication::instance()->installEventFilter(this);
}

TimerEvents::~TimerEvents() { QCoreApplication::instance()->removeEventFilter(this); }

bool TimerEvents::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of other objects too, hence the
    // comparison; the watched object is compared by address only.
    if (watched == &m_watched && event->type() == QEvent::Timer) ++count;
    return false;
}

QString accessibleName(QWidget* widget) {
    // An empty name can mean that the widget has no accessible interface, or that the interface
    // has no name to give.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

int captionRoom(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A framed label with no indent of its own keeps half an "x" from its frame on the side
        // it aligns to.
        int indent = label->indent();
        // With an "x" 8 pixels wide and no margin the indent is 4, so a left-aligned label 100
        // pixels wide inside its frame has room for 96. With a margin of 5 it comes to -1 and
        // takes nothing off below.
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
        const Qt::Alignment alignment = label->alignment();
        // contentsRect() already leaves out the frame, so only the margins on both sides remain to
        // be taken off.
        int room = label->contentsRect().width() - 2 * label->margin();
        if (indent > 0) {
            if (alignment & Qt::AlignLeft) room -= indent;
            if (alignment & Qt::AlignRight) room -= indent;
        }
        return room;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        // initFrom() fills in only what all widgets share, such as the rectangle and state. The
        // text and the default-button features are added by hand, since a style may lay out a
        // default button differently.
        option.initFrom(button);
        option.text = button->text();
        if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        // The text stays inside the focus frame, which the style draws within the bevel.
        const QRect focus =
            button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
        return focus.width() -
               button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    }
    return control.width();
}

QString captionProblem(const QWidget& control, const QString& caption, const OwnCaption& own) {
    const QString text = withoutAccessMarks(caption);
    if (text.isEmpty()) return {};
    // An answer from `own` is final, the empty text for "fits" included; only nullopt goes on to
    // the measuring below.
    if (own)
        if (std::optional<QString> problem = own(control, text)) return *problem;
    const QFontMetricsF metrics(control.font());
    const int room = captionRoom(control);
    const int height = control.contentsRect().height();
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (label && label->wordWrap()) {
        const QRectF needed = metrics.boundingRect(
            QRectF(0, 0, room, height), int(label->alignment()) | Qt::TextWordWrap, text);
        if (needed.height() > height)
            return QStringLiteral("wrapped height %1 > %2").arg(needed.height()).arg(height);
        // Word wrap breaks between words only, so a word too wide for the room sticks out sideways
        // without adding height, and the check above would miss it.
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > room)
                return QStringLiteral("word '%1' wider than %2").arg(word).arg(room);
        return {};
    }
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // One line more than there are line breaks: "A\nB" at 15 pixels a line needs 30, and a control
    // exactly 30 high still fits it.
    const qreal needed = metrics.height() * qreal(text.count(QLatin1Char('\n')) + 1);
    if (widest > room) return QStringLiteral("width %1 > %2").arg(widest).arg(room);
    if (needed > height) return QStringLiteral("height %1 > %2").arg(needed).arg(height);
    return {};
}

QString captionProblem(const QWidget& control, const OwnCaption& own) {
    return captionProblem(control, captionOf(control), own);
}

void expectCaptionsFit(QWidget& window, const OwnCaption& own) {
    SCOPED_TRACE(window.objectName().toStdString());
    const bool wasShown = window.isVisible();
    window.show();
    int checked = 0;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Check boxes and option buttons are no QPushButton, so they are passed over here.
        if (!qobject_cast<QLabel*>(child) && !qobject_cast<QPushButton*>(child)) continue;
        // Controls hidden within the window, or with no width, show no caption to check.
        if (!child->isVisibleTo(&window) || child->width() <= 0) continue;
        ++checked;
        const QString problem = captionProblem(*child, own);
        EXPECT_TRUE(problem.isEmpty())
            << child->objectName().toStdString() << " \"" << captionOf(*child).toStdString()
            << "\": " << problem.toStdString();
    }
    // Without this, a window in which no caption was found would pass.
    EXPECT_GT(checked, 0);
    if (!wasShown) window.hide();
}

}  // namespace quorvel::test
