// The toolkit of the window tests: clicks and key sequences by control name, deferred deletes,
// accessible names, caption fit, and readable QStrings in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::test {

// The control of that object name and type inside `window`; fails the test when there is none.
template <typename T = QWidget>
T* child(QWidget& window, std::string_view name) {
    auto* found =
        window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_NE(found, nullptr) << "no " << name << " in " << window.objectName().toStdString();
    return found;
}

// Clicks the button, check box or option button of that object name inside `window` with the
// mouse, as the user would. Fails the test, and clicks nothing, unless the control exists, is
// visible and enabled; true when it clicked.
bool click(QWidget& window, std::string_view name);
// The same in a window that may not be there (a window the test looked for): fails without one.
bool click(QWidget* window, std::string_view name);

// Clicks the keys of a sequence (support/Keys.h: "1 2 , 5", "5 + 3 =", "CE") on the window's own
// keys, by their names. Stops at the first key that cannot be clicked; true when all were.
bool keys(QWidget& window, std::string_view sequence);

// Types a key into the window as the keyboard does, through the window system: the control that
// has the focus gets it first, then the window. Pressed and released. The window must be shown.
void type(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A typed key and the object name of the on-screen key it clicks (empty: none).
struct TypedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string clicks;
};
// The keys every keypad takes: 0 to 9, "," and "." on the main row and on the numeric keypad, and
// Escape for C.
std::vector<TypedKey> keypadKeys();
// The key as the keyboard names it, for failure messages: "Shift+*", "Num+5".
std::string keyText(const TypedKey& key);
// Types the key into the window and gives the object names of the buttons it clicked.
std::vector<std::string> buttonsClickedBy(QWidget& window, const TypedKey& key);
// The calculator's own keys (its operators, Delete for CE, and "C" typed as a letter), which
// click nothing in a window without them.
std::vector<TypedKey> keysOfNoKeypad();
// With each control named in `focuses` given the focus in turn, checks that every key of the
// table clicks its on-screen key (TypedKey::clicks), and that one only, or nothing at all.
void expectTypedKeysClick(QWidget& window, const std::vector<TypedKey>& table,
                          const std::vector<std::string>& focuses);

// Makes `window` the active window at once, as the window system does when the user brings it
// forward, so that the keys typed reach its focused control.
void activate(QWidget& window);

// Deletes the windows that closed themselves (Qt::WA_DeleteOnClose) or called deleteLater(), as
// the event loop does once the running handler has returned.
void processDeferredDeletes();

// Counts the timer events sent to one object while it lives: Qt's animated click, for one, is a
// timer event to its button. It filters the application's events from the moment it is made, so
// it sees them before every filter installed earlier (one that holds them back included), and
// lets every event through.
class TimerEvents final : public QObject {
public:
    explicit TimerEvents(QObject& watched);
    ~TimerEvents() override;
    TimerEvents(const TimerEvents&) = delete;
    TimerEvents& operator=(const TimerEvents&) = delete;

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject& m_watched;
};

// The name a screen reader says for the widget.
QString accessibleName(QWidget* widget);

// The width a control leaves for its caption, in pixels, as Qt lays the text out: inside a
// label's frame, less the indent a framed label keeps from it; inside the focus frame the style
// draws on a button, less the style's button margin.
int captionRoom(const QWidget& control);

// A control that lays its own text out (the editor's rate labels draw their figures narrower,
// then show their right end) answers for it: what is wrong with `text` on `control`, an empty
// text when it fits, or nothing when the control is not of its kind. Given by the tests of the
// window that has such controls (support/RateLabelCaption.h).
using OwnCaption =
    std::function<std::optional<QString>(const QWidget& control, const QString& text)>;

// What is wrong with `text` on `control` (a label or a button, its access-key marks dropped), or
// an empty text when it fits: it must be no wider than captionRoom(), no taller than the inside
// of the control; a wrapping label must hold its wrapped lines and every word on one line.
QString captionProblem(const QWidget& control, const QString& text, const OwnCaption& own = {});
// The same for the control's own caption.
QString captionProblem(const QWidget& control, const OwnCaption& own = {});

// Checks the caption of every label and button of the window, shown for the check (and hidden
// again if it was hidden).
void expectCaptionsFit(QWidget& window, const OwnCaption& own = {});

}  // namespace quorvel::test

// GoogleTest prints a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
