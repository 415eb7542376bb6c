#include "ui/HeldClicks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

namespace quorvel {

HeldClicks::HeldClicks(QWidget* open) : m_open(open) {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldClicks::~HeldClicks() { QCoreApplication::instance()->removeEventFilter(this); }

bool HeldClicks::eventFilter(QObject* watched, QEvent* event) {
    // The button's release timer goes on firing while it is held, so the click lands once the
    // box or popup has closed.
    if (event->type() != QEvent::Timer || !qobject_cast<QAbstractButton*>(watched)) return false;
    for (QObject* object = watched; object; object = object->parent())
        if (object == m_open) return false;
    return true;
}

}  // namespace quorvel
