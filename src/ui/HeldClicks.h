// Holding back the clicks of a window while a box or a popup menu waits for the user.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// Part of the command rule of ui/Commands.h. While a box or a popup is open the user can only
// answer it, but a click started before it opened and finished by a timer (Qt's animated click,
// which presses a button and releases it 100 ms later) would still land on a button of the
// window behind and run a second handler of that window while the first waits in the box or
// popup: it could open a second window, or close the window under the running handler. For as
// long as this object lives, such clicks wait; the buttons inside `open` (the box's own) are not
// held.
class HeldClicks final : public QObject {
public:
    explicit HeldClicks(QWidget* open);
    ~HeldClicks() override;
    HeldClicks(const HeldClicks&) = delete;
    HeldClicks& operator=(const HeldClicks&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_open;
};

}  // namespace quorvel
